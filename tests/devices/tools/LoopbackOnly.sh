#!/bin/sh
# Runs a test program in a network namespace of its own whose only interface is loopback.
# Exit 77 (skipped) where the system refuses the namespace.
if ! unshare -n true 2>/dev/null; then
  echo "skipped: this system refuses a network namespace (unshare -n)"
  exit 77
fi
exec unshare -n sh -c 'ip link set lo up && exec "$0" "$@"' "$@"
