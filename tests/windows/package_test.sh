#!/usr/bin/env bash
# The Windows build's zip as a user gets it (inside tests/windows/with-wine): the executable, its
# README.txt and the licence, at most 1.5 MB; an executable that imports only DLLs Windows
# ships, with its icon at every size the desktop icons have and its version; a README that
# names the options --help names, and the recorder's only as what this build lacks.
# Usage: package_test.sh <build-windows folder>
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

zips=("$build"/morvenhal-*-windows-x86_64.zip)
if [ ${#zips[@]} -ne 1 ] || [ ! -f "${zips[0]}" ]; then fail "not one zip in $build: ${zips[*]}"; fi
zip=${zips[0]}
size=$(stat -c %s "$zip")
echo "$(basename "$zip"): $size bytes"
[ "$size" -le 1572864 ] || fail "the zip is over 1.5 MB"
name=$(basename "$zip" .zip)
(cd "$scratch" && cmake -E tar xf "$zip")
listed=$(cd "$scratch" && find . -type f | sort | tr '\n' ' ')
[ "$listed" = "./$name/LICENSE.txt ./$name/README.txt ./$name/morvenhal.exe " ] || fail "the zip holds: $listed"
exe=$scratch/$name/morvenhal.exe

# System DLLs of every Windows since 7 (GL and GLU are Windows' own).
windows_dlls=(advapi32 gdi32 glu32 imm32 kernel32 msvcrt ole32 oleaut32 opengl32 setupapi shell32 user32 version winmm)
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' | tr '[:upper:]' '[:lower:]')
echo "imports: $(tr '\n' ' ' <<<"$imports")"
[ -n "$imports" ] || fail "no imports read"
for dll in $imports; do
  [[ " ${windows_dlls[*]} " == *" ${dll%.dll} "* ]] || fail "imports $dll, which Windows does not ship"
done

# The icon group's sizes, and the version resource's strings.
mkdir "$scratch/icons"
wrestool --extract --type=group_icon --output="$scratch/icons" "$exe"
[ -n "$(ls "$scratch/icons")" ] || fail "no icon group"
sizes=$(icotool --list "$scratch"/icons/* | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
echo "icon sizes: $sizes"
[ "$sizes" = "16 32 48 64 128 256 " ] || fail "icon sizes $sizes"
version=$(wine "$exe" --version | tr -d '\r')
wrestool --extract --type=version --raw "$exe" | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr -c '[:print:]' '\n' >"$scratch/version"
for value in "${version#morvenhal }" "Morvenhal tIK - 2004" "morvenhal.exe"; do
  grep -qF "$value" "$scratch/version" || fail "no '$value' in the version resource"
done

# The README: every option --help names, and of the rest only --capture.
options_of_help=$(wine "$exe" --help | grep -o -- '--[a-z]\+' | sort -u)
options_of_readme=$(grep -o -- '--[a-z]\+' "$scratch/$name/README.txt" | grep -vx -- '--capture' | sort -u)
[ "$options_of_help" = "$options_of_readme" ] ||
  fail "options of --help and README.txt differ: $(diff <(echo "$options_of_help") <(echo "$options_of_readme") || true)"
grep -q $'\r$' "$scratch/$name/README.txt" || fail "README.txt has Unix line ends"
echo "PASS"
