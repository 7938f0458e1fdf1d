#!/usr/bin/env python3
"""Speak every skirmer's voice lines and write them to content/sounds/voice_<name>_<n>.ogg.

The lines, the espeak-ng voice, its pitch and speed and any sox colouring come from the skirmer
roster (tools/art/skirmer_roster.py), the same table the art generator draws from. espeak-ng speaks
each line, sox colours it, trims the silence around it and resamples it to 44.1 kHz; the result then
goes through the same levelling and encoding as every other effect of the game (gen_sounds.py), so a
voice is as loud as a coin or a click and never clips. Everything is repeatable: the same roster gives
the same files, byte for byte.

    python3 tools/sound/gen_voices.py                  # all voices
    python3 tools/sound/gen_voices.py --only tobbo     # one skirmer's lines
    python3 tools/sound/gen_voices.py --wav /tmp/w     # also keep the levelled WAVs

Needs espeak-ng and sox (apt-get install espeak-ng sox libsox-fmt-all).
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "art"))

import gen_sounds as gs  # noqa: E402
import skirmer_roster as roster  # noqa: E402

MAX_SECONDS = 1.9   # a voice line stays under 2 s, with room for the lead-in
QUALITY = 8


def speak(text, voice, pitch, speed, out_wav):
    subprocess.run(["espeak-ng", "-v", voice, "-p", str(pitch), "-s", str(speed), "-a", "160", "-w", out_wav, text],
                   check=True)


def colour(in_wav, out_wav, effects):
    """Trim the silence around the line, colour it, band-limit it, squeeze its dynamics a little and
    resample it to the game's rate. Returns the length in seconds."""
    chain = ["gain", "-9", "highpass", "110", "lowpass", "9000"]
    if effects:
        chain += effects.split()
    chain += ["silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%", "reverse",
              "compand", "0.004,0.08", "-60,-60,-36,-24,-18,-12,0,-6", "-2", "-60", "0.003",
              "rate", "-v", str(gs.SR)]
    subprocess.run(["sox", "-R", in_wav, "-c", "1", "-b", "16", out_wav] + chain, check=True)
    return gs.sox_stats(out_wav)["length"]


def fit_length(in_wav, out_wav, seconds):
    """Speed a line up without changing its pitch until it fits."""
    factor = seconds / MAX_SECONDS + 0.02
    subprocess.run(["sox", "-R", in_wav, out_wav, "tempo", "-s", "%.3f" % factor], check=True)


def render(entry, out_dir, wav_dir, tmp):
    name, voice = entry[0], entry[5]
    espeak_voice, pitch, speed, lines = voice[0], voice[1], voice[2], voice[3]
    effects = voice[4] if len(voice) > 4 else ""
    rows = []
    for i, (text, file_name) in enumerate(zip(lines, roster.voice_files(name, len(lines)))):
        raw = os.path.join(tmp, "raw.wav")
        coloured = os.path.join(tmp, "coloured.wav")
        speak(text, espeak_voice, pitch, speed, raw)
        length = colour(raw, coloured, effects)
        if length > MAX_SECONDS:
            fitted = os.path.join(tmp, "fitted.wav")
            fit_length(coloured, fitted, length)
            coloured = fitted
        samples = gs.read_wav(coloured)[0]
        samples = gs.fade(samples, fade_in=0.002, fade_out=0.04)
        samples = gs.zeros(gs.ns(gs.EFFECT_LEAD_IN)) + gs.level_effect(samples)
        stem = os.path.splitext(file_name)[0]
        wav_path = os.path.join(wav_dir or tmp, stem + ".wav")
        ogg_path = os.path.join(out_dir, file_name)
        gs.write_wav(wav_path, [samples])
        gs.to_ogg(wav_path, ogg_path, QUALITY)
        rows.append((file_name, text, gs.sox_stats(ogg_path)))
    return rows


def main():
    default_out = os.path.normpath(os.path.join(HERE, "..", "..", "content", "sounds"))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=default_out, help="where the .ogg files go")
    ap.add_argument("--wav", metavar="DIR", help="also keep the levelled WAVs in DIR")
    ap.add_argument("--only", nargs="*", help="only these skirmers (lower-case names)")
    args = ap.parse_args()
    for tool in ("espeak-ng", "sox"):
        if not shutil.which(tool):
            sys.exit("%s is needed (apt-get install espeak-ng sox libsox-fmt-all)" % tool)
    roster.check()
    entries = roster.ROSTER
    if args.only:
        wanted = set(args.only)
        entries = [e for e in entries if roster.stem(e[0]) in wanted]
        missing = wanted - {roster.stem(e[0]) for e in entries}
        if missing:
            sys.exit("no skirmer named %s" % ", ".join(sorted(missing)))
    os.makedirs(args.out, exist_ok=True)
    if args.wav:
        os.makedirs(args.wav, exist_ok=True)
    rows = []
    with tempfile.TemporaryDirectory() as tmp:
        for entry in entries:
            rows += render(entry, args.out, args.wav, tmp)
    print(f"{'file':<26}{'length s':>9}{'peak dBFS':>11}{'RMS dBFS':>10}  line")
    print("-" * 80)
    for file_name, text, st in rows:
        print(f"{file_name:<26}{st['length']:>9.3f}{st['peak']:>11.2f}{st['rms']:>10.2f}  {text}")
    print("-" * 80)
    problems = []
    lo = gs.EFFECT_RMS_DB - gs.EFFECT_RMS_BAND_DB - 0.5
    hi = gs.EFFECT_RMS_DB + gs.EFFECT_RMS_BAND_DB + 0.5
    for file_name, text, st in rows:
        if st["peak"] > -1.0:
            problems.append(f"{file_name} peaks above -1 dBFS")
        if not lo <= st["rms"] <= hi:
            problems.append(f"{file_name} RMS {st['rms']:.2f} dBFS is outside the effects' window")
        if st["length"] >= 2.0:
            problems.append(f"{file_name} is 2 s or longer")
    if rows:
        rms = [st["rms"] for _, _, st in rows]
        print(f"voice RMS from {min(rms):.2f} to {max(rms):.2f} dBFS (effects sit at {gs.EFFECT_RMS_DB:.0f} "
              f"+/- {gs.EFFECT_RMS_BAND_DB:.0f} dB)")
    if problems:
        print("PROBLEMS:\n  " + "\n  ".join(problems))
        return 1
    print("all checks passed (%d lines)" % len(rows))
    return 0


if __name__ == "__main__":
    sys.exit(main())
