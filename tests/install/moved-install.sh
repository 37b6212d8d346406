#!/usr/bin/env bash
# Installs the built game into a temporary prefix, moves the whole tree somewhere else
# and plays the first level headless from there: the installed game finds its content
# by where it is, not by where it was built or installed.
set -euo pipefail
build=${1:?usage: moved-install.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
mv "$work/prefix" "$work/moved"
game="$work/moved/bin/holdrive"

out=$("$game" --headless --frames 900 --play --hold 2-900 --data-dir "$work/data")
echo "$out"
grep -qx 'LEVEL_COMPLETED_1' <<<"$out" || { echo "moved-install: the first level was not completed" >&2; exit 1; }
# Standard output is the outcome and the summary, nothing of the engine log.
[ "$(wc -l <<<"$out")" -eq 2 ] && grep -q '^after 900 frames (3.00 s of game time): car at' <<<"$out" ||
  { echo "moved-install: standard output carried more than the outcome and the summary" >&2; exit 1; }
[ -s "$work/data/holdrive.log" ] || { echo "moved-install: no engine log in the data folder" >&2; exit 1; }

# The moved tree draws with its own desktop module (found from bin/ by a relative path).
"$game" --screenshot "$work/shot.png" --frames 30 --data-dir "$work/data" ||
  { echo "moved-install: the moved game could not draw a screenshot" >&2; exit 1; }
[ -s "$work/shot.png" ] || { echo "moved-install: the moved game wrote no screenshot" >&2; exit 1; }

# A window run prints nothing at all: the promotion list, the pictures and the social
# answers are the log's business.
if [ -n "${DISPLAY:-}" ]; then
  shown=$(SDL_AUDIODRIVER=dummy "$game" --frames 30 --data-dir "$work/data" 2>/dev/null)
  [ -z "$shown" ] || { echo "moved-install: a window run printed: $shown" >&2; exit 1; }
fi

version=$("$game" --version)
grep -qx 'holdrive [0-9]*\.[0-9]*\.[0-9]*' <<<"$version" || { echo "moved-install: no version: $version" >&2; exit 1; }
newest=$(sed -n 's/^## //p' "$work/moved/share/doc/holdrive/CHANGELOG.md" | head -1)
[ "holdrive $newest" = "$version" ] || { echo "moved-install: the CHANGELOG's newest entry is $newest, not $version" >&2; exit 1; }
for f in share/applications/holdrive.desktop share/icons/hicolor/48x48/apps/holdrive.png \
         share/icons/hicolor/256x256/apps/holdrive.png share/man/man6/holdrive.6.gz share/doc/holdrive/LICENSE; do
  [ -f "$work/moved/$f" ] || { echo "moved-install: $f was not installed" >&2; exit 1; }
done

# Without its content the game says so in one line, naming the places and the switch.
rm -rf "$work/moved/share/holdrive"
set +e
err=$("$game" --headless --data-dir "$work/data" 2>&1 >/dev/null)
code=$?
set -e
[ "$code" -eq 1 ] && [ "$(wc -l <<<"$err")" -eq 1 ] && grep -q 'content folder not found.*--content' <<<"$err" ||
  { echo "moved-install: a missing content folder said: $err (exit $code)" >&2; exit 1; }
echo "moved-install: ok"
