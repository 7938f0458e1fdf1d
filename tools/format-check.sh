#!/usr/bin/env bash
# The C++ sources against the repository's .clang-format.
#   tools/format-check.sh         print each file whose layout differs and exit 1 if there is one
#   tools/format-check.sh --fix   rewrite those files in place
# Only files git knows are looked at (build folders and scratch files are left alone).
set -euo pipefail
cd "$(dirname "$0")/.."

fix=0
case "${1:-}" in
    "") ;;
    --fix) fix=1 ;;
    *)
        echo "usage: tools/format-check.sh [--fix]" >&2
        exit 2
        ;;
esac

command -v clang-format >/dev/null || {
    echo "format-check: clang-format is not installed (./dev.sh test installs it)" >&2
    exit 2
}

mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.cc' '*.c')
if ((fix)); then
    printf '%s\0' "${files[@]}" | xargs -0 -r -n 32 -P 4 clang-format -i --style=file
    exit 0
fi

# One clang-format a file: its exit status says whether the file differs (the output is not needed).
mapfile -t differ < <(printf '%s\0' "${files[@]}" |
    xargs -0 -r -n 16 -P 4 sh -c 'for f; do clang-format --style=file --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"; done' _ |
    sort)
if ((${#differ[@]})); then
    echo "format-check: ${#differ[@]} file(s) differ from .clang-format (./dev.sh format rewrites them):" >&2
    printf '  %s\n' "${differ[@]}" >&2
    exit 1
fi
echo "format-check: ${#files[@]} files match .clang-format"
