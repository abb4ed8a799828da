#!/usr/bin/env bash
# Installs what is missing, then checks the formatting, builds and runs every test
# (scripts/run-tests.sh, which installs nothing). What the builds need is installed first; the
# rest, which only the tests need, is installed while the builds compile.
set -euo pipefail
cd "$(dirname "$0")/.."
TEST_STARTED=$(date +%s)
export TEST_STARTED
bash scripts/install-deps.sh --build
INSTALL_LOG=$(mktemp)
export INSTALL_LOG
(
  status=0
  bash scripts/install-deps.sh --tests >"$INSTALL_LOG" 2>&1 || status=$?
  echo "$status" >"$INSTALL_LOG.status"
) &
exec bash scripts/run-tests.sh
