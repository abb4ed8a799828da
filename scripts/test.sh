#!/usr/bin/env bash
# Installs what is missing, then checks the formatting, builds and runs every test
# (scripts/run-tests.sh, which installs nothing).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
exec bash scripts/run-tests.sh
