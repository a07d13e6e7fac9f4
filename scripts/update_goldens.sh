#!/usr/bin/env bash
# Redraws the committed golden frames, and the contact sheet of the cat in the room
# (docs/cat-contact-sheet.png), from the current game. Look at every picture before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build
PURRHOLM_UPDATE_GOLDENS=1 build/tests/purrholm_tests --gtest_filter='GoldenTest.*:CatInRoom.ContactSheet'
git status --short tests/golden docs/cat-contact-sheet.png
