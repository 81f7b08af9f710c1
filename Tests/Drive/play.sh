#!/bin/sh
# usage: play.sh FROM-HOME KEEP-HOME COMMAND [ARGUMENT...]
# Runs COMMAND with SPEEDHALL_HOME set to a copy of the home FROM-HOME, or to a new player's home when that is "-".
# When KEEP-HOME is not "-", the home that a successful run leaves replaces KEEP-HOME, for the scenarios that start
# from it.
set -u
from=$1 keep=$2
shift 2
home=$(mktemp -d) || exit 1
if [ "$from" != - ] && ! cp -R "$from/." "$home"; then
    echo "no home at $from" >&2
    rm -rf "$home"
    exit 1
fi
SPEEDHALL_HOME=$home "$@"
status=$?
if [ $status -eq 0 ] && [ "$keep" != - ]; then
    rm -rf "$keep" && mkdir -p "$(dirname "$keep")" && mv "$home" "$keep" && exit 0
    status=1
fi
rm -rf "$home"
exit $status
