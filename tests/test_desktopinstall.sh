#!/usr/bin/env bash
# Installs the project into a folder of its own and checks what a desktop sees of it:
# the desktop entry, the AppStream metainfo, the icons and the program its Exec runs.
# Usage: test_desktopinstall.sh <build dir> <install prefix> <built program> <project version>
set -uo pipefail

build=$1
prefix=$2
program=$3
version=$4

desktop_id=tardivox.desktop
metainfo_name=org.tardivox.Tardivox.metainfo.xml
required_types=(audio/flac audio/ogg audio/mpeg audio/x-wav video/webm)

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The install copies the built program: without it, it stops at the first file.
if [ ! -x "$program" ]; then
    echo "FAIL: $program is not built; build the project before running this test"
    exit 1
fi

rm -rf "$prefix"
if ! cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1; then
    cat "$prefix.log"
    echo "FAIL: cmake --install into $prefix"
    exit 1
fi

desktop=$prefix/share/applications/$desktop_id
metainfo=$prefix/share/metainfo/$metainfo_name
icon_sizes=(16 24 32 48 64 128 256)
for file in "$desktop" "$metainfo" "$prefix"/share/icons/hicolor/scalable/apps/tardivox.svg \
    "$prefix"/share/tardivox/translations/tardivox_de.qm; do
    [ -s "$file" ] || fail "not installed: ${file#"$prefix"/}"
done
for size in "${icon_sizes[@]}"; do
    [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/tardivox.png" ] ||
        fail "not installed: the ${size} px icon"
done
[ "$failures" -eq 0 ] || exit 1

# A PNG's width and height: the two big-endian words of its IHDR chunk, after the signature.
png_size() {
    local bytes
    bytes=$(od -An -tx1 -j16 -N8 "$1" | tr -d ' \n')
    [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || { echo "not-png"; return; }
    echo "$((16#${bytes:0:8}))x$((16#${bytes:8:8}))"
}
for size in "${icon_sizes[@]}"; do
    drawn=$(png_size "$prefix/share/icons/hicolor/${size}x${size}/apps/tardivox.png")
    [ "$drawn" = "${size}x${size}" ] || fail "the icon in ${size}x${size} is $drawn"
done

# Hints count too: one about a second main category means a second menu entry.
said=$(desktop-file-validate "$desktop" 2>&1)
validated=$?
[ "$validated" -eq 0 ] && [ -z "$said" ] || fail "desktop-file-validate $desktop_id: $said"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $metainfo_name"
# Checks the two files together: the launchable names an installed desktop entry.
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree"

# The value of a key in the desktop entry's main group.
desktop_value() {
    sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$1"'=//p}' "$desktop"
}

exec_line=$(desktop_value Exec)
[ "$exec_line" = "tardivox %f" ] || fail "Exec is '$exec_line', not 'tardivox %f'"

# What Exec runs is the link in bin, which leads to the program in its folder.
found=$(PATH="$prefix/bin:/usr/bin:/bin" command -v tardivox)
[ "$found" = "$prefix/bin/tardivox" ] || fail "tardivox on PATH is '$found', not the installed link"
target=$(readlink -f "$prefix/bin/tardivox")
case $target in
    "$prefix"/*/tardivox/tardivox) ;;
    *) fail "bin/tardivox leads to '$target', not the program's folder in the prefix" ;;
esac
[ -x "$target" ] || fail "bin/tardivox leads to no executable program"
[ -f "$(dirname "$target")/license.txt" ] || fail "the program's folder lacks the licence beside it"

# One main category of the menu specification, so that the program is listed once; Audio
# and Video are main ones too, but only as refinements of AudioVideo, which they need.
categories=$(desktop_value Categories)
mains=$(tr ';' '\n' <<<"$categories" |
    grep -xE 'AudioVideo|Development|Education|Game|Graphics|Network|Office|Science|Settings|System|Utility' |
    tr '\n' ' ')
[ "$mains" = "AudioVideo " ] || fail "the main categories are '$mains', not AudioVideo alone"
# grep reads to the end (no -q): with pipefail, a writer cut short by an early exit fails.
tr ';' '\n' <<<"$categories" | grep -x Audio >/dev/null || fail "Categories lack Audio"

icon=$(desktop_value Icon)
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon '$icon' has no scalable icon"

mapfile -t desktop_types < <(desktop_value MimeType | tr ';' '\n' | sed '/^$/d' | sort)
for type in "${required_types[@]}"; do
    printf '%s\n' "${desktop_types[@]}" | grep -xF "$type" >/dev/null || fail "MimeType lacks $type"
done

# The metainfo tells software centres what the desktop entry tells file managers.
mapfile -t metainfo_types < <(sed -n 's:.*<mediatype>\(.*\)</mediatype>.*:\1:p' "$metainfo" | sort)
[ "${desktop_types[*]}" = "${metainfo_types[*]}" ] ||
    fail "the metainfo's mediatypes differ from the desktop entry's MimeType"
grep -qF "<launchable type=\"desktop-id\">$desktop_id</launchable>" "$metainfo" ||
    fail "the metainfo's launchable is not $desktop_id"
grep -qE "<url type=\"homepage\">https?://[^<]+</url>" "$metainfo" || fail "the metainfo names no homepage"
grep -qF "<binary>tardivox</binary>" "$metainfo" || fail "the metainfo provides no tardivox binary"
newest=$(sed -n 's:.*<release version="\([^"]*\)".*:\1:p' "$metainfo" | head -n 1)
[ "$newest" = "$version" ] || fail "the newest release is '$newest', the project's version $version"

[ "$failures" -eq 0 ] || exit 1
echo "PASS: installed desktop entry, metainfo and icons in $prefix"
