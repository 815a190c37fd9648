#!/usr/bin/env bash
# tools/example, copied into a tree of nobody's whose build folder root made (as after
# `sudo tools/test-all`), run as nobody: exit 1 and exactly one line naming the folder. Needs root (to make the folder and change user);
# skipped (77) otherwise.
#   example_unwritable_build.sh TOOLS_EXAMPLE WORK_DIR
set -u
example=$1 work=$2
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
  echo "skipped: needs root and setpriv to run as another user"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work/tree/tools" "$work/tree/build/native"
cp "$example" "$work/tree/tools/example"
chmod 755 "$work" "$work/tree" "$work/tree/tools" "$work/tree/tools/example"
chmod 755 "$work/tree/build" "$work/tree/build/native"
chown 65534:65534 "$work/tree" "$work/tree/tools" "$work/tree/tools/example"
parent=$work
while [ "$parent" != / ]; do # nobody must be able to reach the tree
  chmod o+x "$parent" 2>/dev/null
  parent=$(dirname "$parent")
done
err=$(cd / && setpriv --reuid=65534 --regid=65534 --clear-groups \
        bash "$work/tree/tools/example" 2>&1 >/dev/null)
status=$?
expected="example: cannot write build (it belongs to root); run as that user or remove it"
if [ "$status" -ne 1 ] || [ "$err" != "$expected" ]; then
  echo "tools/example as nobody: exit $status, stderr:"
  echo "$err"
  echo "expected exit 1 and: $expected"
  exit 1
fi
echo "one line, exit 1: $err"
