#!/usr/bin/env bash
# Compiler launcher of the clang trees: every compile goes through ccache but a precompiled
# header's. Clang records the absolute paths of a precompiled header's inputs in it, so a cached
# one made in another checkout would name that checkout's files (and fail once it is gone); it is
# made here every build instead, a few seconds a target. Beside it goes <header>.sum, a checksum of
# what it holds (the header preprocessed with its macros, and the compile flags) with the checkout's
# path left out, which ccache hashes in place of the header (CCACHE_PCH_EXTSUM, scripts/configure).
# A source using it names the header by the driver's -include, which finds the precompiled one
# beside it and which ccache, unlike the frontend options CMake passes, names relative to the
# checkout: the sources then find their cached results in a clone at any path.
# Usage: CompileLauncher.sh <checkout> <ccache> <compiler> <arguments...>
set -euo pipefail
root="$1"
ccache="$2"
shift 2
pch=0
for arg in "$@"; do
  if [ "$arg" = "-emit-pch" ]; then pch=1; fi
done

if [ $pch -eq 0 ]; then
  # "-Xclang -include-pch -Xclang <pch> -Xclang -include -Xclang <header>" becomes "-include <header>".
  args=()
  argv=("$@")
  i=0
  while [ $i -lt ${#argv[@]} ]; do
    if [ "${argv[$i]}" = "-Xclang" ] && [ "${argv[$((i + 1))]:-}" = "-include-pch" ]; then
      i=$((i + 4))
    elif [ "${argv[$i]}" = "-Xclang" ] && [ "${argv[$((i + 1))]:-}" = "-include" ]; then
      args+=(-include "${argv[$((i + 3))]}")
      i=$((i + 4))
    else
      args+=("${argv[$i]}")
      i=$((i + 1))
    fi
  done
  exec "$ccache" "${args[@]}"
fi

"$@"
# The same compile preprocessed: no precompiled output, no dependency file, macros kept.
args=()
out=""
skip=0
prev=""
for arg in "$@"; do
  if [ $skip -gt 0 ]; then
    skip=0
    [ "$prev" = "-o" ] && out="$arg"
    continue
  fi
  case "$arg" in
    -o|-MT|-MF|-MQ) prev="$arg"; skip=1 ;;
    -MD|-MMD|-c) ;;
    -emit-pch) unset 'args[${#args[@]}-1]' ;;
    *) args+=("$arg") ;;
  esac
done
[ -n "$out" ] || { echo "$0: no output named in the precompiled header's compile" >&2; exit 2; }
{
  printf '%s\n' "${args[@]}"
  "${args[@]}" -Wno-unused-command-line-argument -E -P -dD
} | sed "s|$root||g" | sha256sum | cut -d' ' -f1 >"$out.sum"
