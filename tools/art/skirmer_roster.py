"""The skirmer roster: one line of data a skirmer, in catalogue order.

Both generators read this table: tools/art/gen_skirmers.py draws the pictures and writes
content/Skirmers/skirmers.json from it, and tools/sound/gen_voices.py speaks the voice lines. Entry 0
is the starter and must stay a Common. To add a skirmer, add a line here, run both generators, add its
name and "d_<name>" description to content/Languages/en.txt and ru.txt, and commit the output.

Fields of a line:
  name     the skirmer's name; also its translation key and the stem of its sprite and sound names
  rarity   Common, Rare, SuperRare, Epic, Mythic, Legendary or Chromatic
  kind     fighter type: Support, DamageDealer, Hybrid, Tank or Assassin
  stats    (offence, defence, utility), each 0 to 5
  look     the parts of the figure, "part=value" words (see gen_skirmers.py for every value):
             body   round | stocky | slim | robe | armored
             head   round | oval | wide | square       ears  human | pointy | none
             skin   colour                             hair  none | tuft | spiky | bob | long | bun |
             hairc  hair colour                              mohawk | flame | leaf | quills
             hat    none | pot | knight | horned | hood | wizard | cap | crown | tiara | bandana |
                    tophat | halo | antenna | animal | feelers
             eyes   round | dot | happy | angry | sleepy | visor | glow | mask | star | compound
             eyec   iris or glow colour
             mouth  smile | grin | open | flat | smirk | fang | tooth | beard | grille | covered |
                    stitch | tongue
             wear   main colour of the outfit          trim  its second colour
             acc    accessories, joined by "+": scarf cape goggles belt pauldrons necklace bowtie
                    wings backpack collar sash tail quiver
             tool   pan | wand | book | shield | daggers | staff | slingshot | umbrella | sword |
                    hammer | gauntlet | bow | lantern | fan | tower | harp | claws | axe | orb |
                    cannon | spear | scythe | greatsword | key
             toolc  main colour of the tool           top    staff topper: crystal | leaf | star
             blush  yes | no (rosy cheeks)           motif  tile background pattern
  voice    (espeak-ng voice, pitch 0-99, words a minute, [lines], sox effects): one to three short
           exclamations, and optionally sox effects that give the voice its colour (a robot's buzz, a
           cave's echo); tools/sound/gen_voices.py speaks them
"""

# name, rarity, kind, (off, def, util), look, voice
ROSTER = [
    ("Tobbo", "Common", "Tank", (2, 3, 1),
     "body=round head=round ears=human skin=#F2C29B hair=none hairc=#6B3F1F hat=pot eyes=round eyec=#4A7BD0 mouth=grin wear=#E8843A trim=#7A4A22 acc=belt tool=pan toolc=#5A6272 motif=dots",
     ("en", 38, 150, ["Tobbo, bonk!", "Hup hup hup!"])),
    ("Fizzwick", "Common", "DamageDealer", (4, 1, 1),
     "body=robe head=round ears=human skin=#FFD9B8 hair=tuft hairc=#F4E3A1 hat=wizard eyes=round eyec=#3FA34D mouth=open wear=#3C6FE0 trim=#FEC400 acc=scarf tool=wand toolc=#8A5A2B motif=stars",
     ("en+f2", 72, 185, ["Fizz-pop!", "Kazzizzle!"])),
    ("Nibbly", "Common", "Support", (1, 2, 4),
     "body=round head=wide ears=none skin=#D9904F hair=tuft hairc=#B86A30 hat=animal eyes=happy eyec=#3A2A1A mouth=tooth wear=#5DBB63 trim=#F6E7C1 acc=tail+sash tool=book toolc=#3E9A5A motif=leaves",
     ("en+f4", 80, 175, ["Nib nib!", "Snackies!"])),
    ("Grumlet", "Common", "Tank", (1, 4, 1),
     "body=stocky head=square ears=none skin=#9AA3AD hair=leaf hairc=#5FA84A hat=none eyes=angry eyec=#FFB23A mouth=flat wear=#7A5A3A trim=#C9A46A acc=belt tool=shield toolc=#A0622E motif=rocks",
     ("en+m3", 12, 120, ["Grrmmm.", "Rock solid."], "overdrive 4 10")),
    ("Wobbin", "Common", "Assassin", (3, 1, 2),
     "body=slim head=oval ears=pointy skin=#8CC15A hair=none hairc=#3A2A1A hat=hood eyes=sleepy eyec=#FFE14A mouth=smirk wear=#5B3F8E trim=#2E2250 acc=scarf tool=daggers toolc=#C9D2E0 motif=moons",
     ("en+m7", 62, 210, ["Heh heh heh!", "Snikt!"])),
    ("Bramblo", "Common", "Hybrid", (2, 2, 3),
     "body=round head=round ears=none skin=#7FA650 hair=leaf hairc=#3F8F3A hat=none eyes=dot eyec=#2A1A0A mouth=smile wear=#8B5E34 trim=#D94F70 acc=sash tool=staff top=leaf toolc=#8A5A2B motif=leaves",
     ("en+m1", 28, 140, ["Bram-bram-blo!", "Grow, grow!"])),
    ("Tazzle", "Common", "DamageDealer", (4, 1, 2),
     "body=slim head=round ears=human skin=#A86B45 hair=spiky hairc=#2A1C14 hat=cap eyes=round eyec=#5A3A1A mouth=grin wear=#F2D43A trim=#E2463C acc=goggles tool=slingshot toolc=#8A5A2B motif=bolts",
     ("en+m4", 60, 200, ["Tazz! Gotcha!", "Ping ping!"])),
    ("Pogwump", "Common", "Hybrid", (2, 3, 2),
     "body=round head=wide ears=none skin=#B49AE8 hair=tuft hairc=#7A5CC8 hat=none eyes=round eyec=#2A8A4A mouth=tongue wear=#4FC3C8 trim=#FF8AD8 acc=bowtie tool=umbrella toolc=#FF5A7A motif=bubbles",
     ("en+f3", 55, 130, ["Pog-a-wump!", "Boing!"])),
    ("Vexlet", "Rare", "Assassin", (4, 1, 3),
     "body=slim head=oval ears=pointy skin=#E2D4F2 hair=spiky hairc=#E0309A hat=none eyes=mask eyec=#FF4FB8 mouth=smirk wear=#2C2350 trim=#E0309A acc=cape tool=sword toolc=#D8E0EE motif=diamonds",
     ("en+f5", 66, 190, ["Vex!", "Now you see me!"])),
    ("Glimmra", "Rare", "Support", (1, 2, 5),
     "body=robe head=oval ears=pointy skin=#CDEBFF hair=long hairc=#FFE9A0 hat=tiara eyes=star eyec=#3FA0FF mouth=smile wear=#FFFFFF trim=#7AD0FF acc=wings tool=staff toolc=#7AD0FF motif=sparkles",
     ("en+f2", 88, 160, ["Glim-glim!", "Shine on!"], "chorus 0.7 0.9 50 0.4 0.25 2 -s")),
    ("Thudgar", "Rare", "Tank", (2, 5, 1),
     "body=stocky head=wide ears=human skin=#E0956E hair=none hairc=#E2702A hat=horned eyes=angry eyec=#3A6AB0 mouth=beard wear=#5A7FA8 trim=#C9A46A acc=pauldrons+belt tool=hammer toolc=#8A94A6 motif=rocks",
     ("en+m3", 5, 120, ["Thud-GAR!", "Haaa!"])),
    ("Zappity", "Rare", "DamageDealer", (5, 2, 1),
     "body=stocky head=square ears=none skin=#7FD6D0 hair=none hairc=#000000 hat=antenna eyes=visor eyec=#FFF45A mouth=grille wear=#3A8FB8 trim=#FFC400 acc=belt tool=gauntlet toolc=#FFC400 blush=no motif=bolts",
     ("en+klatt", 50, 200, ["Zap zap zap!", "Bzzt! Overload!"], "flanger 0 2 0 71 2 tri 25 lin tremolo 40 30")),
    ("Quillo", "Rare", "Assassin", (4, 2, 2),
     "body=slim head=round ears=human skin=#C99565 hair=quills hairc=#6B4A2A hat=bandana eyes=angry eyec=#2A8A4A mouth=covered wear=#3A4A3A trim=#D8322E acc=quiver+belt tool=bow toolc=#8A5A2B motif=diamonds",
     ("en+m6", 45, 215, ["Shff!", "Quill-o!"])),
    ("Marrowby", "Rare", "Hybrid", (3, 2, 3),
     "body=slim head=oval ears=none skin=#F1EEE2 hair=none hairc=#000000 hat=tophat eyes=glow eyec=#7CFFB2 mouth=stitch wear=#3B2A55 trim=#7CFFB2 acc=bowtie tool=lantern toolc=#3A3A46 blush=no motif=moons",
     ("en+m2", 20, 125, ["Marrow-bye-bye!", "Boo to you."], "echo 0.8 0.6 90 0.35")),
    ("Sirocca", "SuperRare", "DamageDealer", (5, 1, 3),
     "body=slim head=oval ears=human skin=#B8784A hair=bun hairc=#2A1A12 hat=none eyes=round eyec=#C8902A mouth=smile wear=#F0B44A trim=#1FA3A8 acc=sash+necklace tool=fan toolc=#E2463C motif=waves",
     ("en+f4", 62, 170, ["Whoosh-ha!", "Sirocca!"])),
    ("Brassjaw", "SuperRare", "Tank", (2, 5, 2),
     "body=armored head=square ears=none skin=#D8A040 hair=none hairc=#000000 hat=knight eyes=visor eyec=#FF8A2A mouth=grille wear=#B07A2A trim=#6A4A1E acc=pauldrons tool=tower toolc=#C08A30 blush=no motif=gears",
     ("en+m3", 10, 110, ["Clank. Clank.", "Brass-JAW!"], "overdrive 6 20 echo 0.8 0.7 12 0.4")),
    ("Nimbelle", "SuperRare", "Support", (1, 3, 5),
     "body=robe head=round ears=human skin=#FFE4D0 hair=bun hairc=#F4F6FF hat=none eyes=happy eyec=#3A6AB0 mouth=smile wear=#8FB8FF trim=#FFFFFF acc=necklace tool=harp toolc=#FEC400 motif=clouds",
     ("en+f3", 92, 150, ["La la laa!", "Nim-belle!"])),
    ("Krikk", "SuperRare", "Assassin", (5, 1, 4),
     "body=slim head=oval ears=none skin=#3E8A4E hair=none hairc=#000000 hat=feelers eyes=compound eyec=#B8FF5A mouth=flat wear=#1E3A2A trim=#B8FF5A acc=collar tool=claws toolc=#D8F0C8 blush=no motif=hex",
     ("en+klatt2", 78, 230, ["Krikk-krikk!", "Tsk tsk tsk."], "tremolo 70 60")),
    ("Obsidra", "Epic", "Tank", (3, 5, 2),
     "body=armored head=oval ears=human skin=#C8A8E0 hair=long hairc=#5A2A9A hat=knight eyes=angry eyec=#B83DFF mouth=flat wear=#2A2238 trim=#B83DFF acc=pauldrons+cape tool=axe toolc=#6A5A8A motif=crystals",
     ("en+f1", 30, 140, ["Obsidra stands!", "Unbreakable."])),
    ("Hexabel", "Epic", "Support", (3, 2, 5),
     "body=robe head=round ears=pointy skin=#C8E8B0 hair=long hairc=#2A1A3A hat=wizard eyes=round eyec=#B83DFF mouth=smirk wear=#6A2FB0 trim=#7CFFB2 acc=necklace tool=orb toolc=#C87CFF motif=hex",
     ("en+f5", 70, 165, ["Hex-a-hex!", "Abra-bella!"])),
    ("Razzleon", "Epic", "DamageDealer", (5, 2, 3),
     "body=round head=wide ears=none skin=#5ACB9A hair=mohawk hairc=#FF4FB8 hat=none eyes=star eyec=#FEC400 mouth=grin wear=#E2463C trim=#FEC400 acc=goggles+bowtie tool=cannon toolc=#3C6FE0 motif=confetti",
     ("en+m4", 70, 195, ["Razzle-BOOM!", "Ta-daaa!"])),
    ("Emberwyn", "Mythic", "Hybrid", (4, 4, 4),
     "body=slim head=oval ears=pointy skin=#F2B48A hair=flame hairc=#FF6A1A hat=none eyes=glow eyec=#FFD23A mouth=smile wear=#A82A2A trim=#FEC400 acc=cape tool=spear toolc=#FF8A2A motif=flames",
     ("en+f4", 58, 175, ["Burn bright!", "Ember-WYN!"])),
    ("Nocturo", "Mythic", "Assassin", (5, 2, 5),
     "body=slim head=oval ears=none skin=#4A4A7A hair=none hairc=#000000 hat=hood eyes=glow eyec=#8AD8FF mouth=covered wear=#34346A trim=#8AD8FF acc=cape tool=scythe toolc=#C9D2E0 blush=no motif=moons",
     ("en+m2", 15, 130, ["Noc-TUR-o.", "Shhhh..."], "reverb 40 50 60")),
    ("Solgrim", "Legendary", "DamageDealer", (5, 4, 4),
     "body=stocky head=wide ears=human skin=#E8B080 hair=spiky hairc=#EEF0FA hat=crown eyes=angry eyec=#FF8A1A mouth=beard wear=#FFB020 trim=#B03A1A acc=cape+pauldrons tool=greatsword toolc=#FFE070 motif=sunrays",
     ("en+m3", 22, 135, ["SOL-GRIM!", "Feel the sun!"], "reverb 30 50 40")),
    ("Aurorix", "Legendary", "Support", (3, 5, 5),
     "body=robe head=oval ears=pointy skin=#E8F0FF hair=long hairc=#6AE8D8 hat=tiara eyes=star eyec=#B86AFF mouth=smile wear=#3A4AB0 trim=#6AE8D8 acc=wings+necklace tool=staff top=star toolc=#FEC400 motif=aurora",
     ("en+f2", 84, 150, ["Aurora-rix!", "Let it glow!"], "reverb 35 50 50")),
    ("Vexalia", "Chromatic", "Hybrid", (5, 5, 5),
     "body=robe head=oval ears=pointy skin=#F2E4FF hair=long hairc=#FF4FD8 hat=halo eyes=star eyec=#3AE8FF mouth=smile wear=#FFFFFF trim=#FF4FD8 acc=wings+necklace tool=key toolc=#FEC400 motif=prism",
     ("en+f5", 76, 165, ["Vexa-li-a!", "Open them all!", "Shine, prism!"], "chorus 0.6 0.8 40 0.4 0.3 2 -t reverb 25 50 40")),
]

RARITY_COLOURS = {
    "Common": "#B9C7D6",
    "Rare": "#2ED158",
    "SuperRare": "#1F8BFF",
    "Epic": "#B83DFF",
    "Mythic": "#FF3B4E",
    "Legendary": "#FFC400",
    "Chromatic": "#FFFFFF",
}

RARITIES = list(RARITY_COLOURS)
KINDS = ["Support", "DamageDealer", "Hybrid", "Tank", "Assassin"]


def parse_look(text):
    look = {}
    for word in text.split():
        key, _, value = word.partition("=")
        look[key] = value
    look["acc"] = [a for a in look.get("acc", "").split("+") if a]
    return look


def stem(name):
    return name.lower()


def sprite_names(name):
    s = stem(name)
    return "sk_%s_portrait" % s, "sk_%s_bg" % s, "sk_%s_body" % s


def voice_files(name, count):
    return ["voice_%s_%d.ogg" % (stem(name), i + 1) for i in range(count)]


def check():
    """The roster's own authoring rules; raises ValueError naming the entry at fault."""
    seen = set()
    for i, (name, rarity, kind, stats, look, voice) in enumerate(ROSTER):
        where = "skirmer %d (%s)" % (i, name)
        if not name.isalpha() or name in seen:
            raise ValueError("%s: names are letters only and unique" % where)
        seen.add(name)
        if rarity not in RARITY_COLOURS or kind not in KINDS:
            raise ValueError("%s: unknown rarity or fighter type" % where)
        if len(stats) != 3 or any(not 0 <= v <= 5 for v in stats):
            raise ValueError("%s: ratings run from 0 to 5" % where)
        if len(voice) not in (4, 5) or not 1 <= len(voice[3]) <= 3:
            raise ValueError("%s: one to three voice lines" % where)
    if ROSTER[0][1] != "Common":
        raise ValueError("the starter (entry 0) must be a Common")
