#!/usr/bin/env bash
# The clang trees' compiler launcher (cmake/CompileLauncher.sh) on a small header in two checkouts
# at paths of different lengths: the precompiled header's checksum is the same in both and changes
# with the header's macros, and a source using it compiles through the driver's -include with the
# precompiled header, handed to the cache with the frontend options gone.
# Usage: CompileLauncherTests.sh <launcher> <clang++> <scratch folder>
set -euo pipefail
launcher="$1"
compiler="$2"
scratch="$3"
rm -rf "$scratch"
mkdir -p "$scratch"
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# A stand-in for ccache that records the command it is handed and runs it.
cat >"$scratch/cache.sh" <<'EOF'
#!/usr/bin/env bash
printf '%s\n' "$@" >"$CACHE_LOG"
exec "$@"
EOF
chmod +x "$scratch/cache.sh"

# make_pch <checkout>: the header's precompiled form as CMake asks for it, through the launcher.
make_pch() {
  local root="$1"
  (cd "$root" && bash "$launcher" "$root" "$scratch/cache.sh" "$compiler" -std=c++20 -I"$root" -Xclang -fno-pch-timestamp \
    -Xclang -emit-pch -Xclang -include -Xclang "$root/pch.hxx" -x c++-header -MD -MT pch.hxx.pch -MF pch.d \
    -o pch.hxx.pch -c pch.hxx.cxx)
}

for name in a checkout-b; do
  root="$scratch/$name"
  mkdir -p "$root"
  printf '#include <vector>\n#define LAUNCHER_VALUE 7\n' >"$root/pch.hxx"
  : >"$root/pch.hxx.cxx"
  printf 'int Value() { std::vector<int> v{LAUNCHER_VALUE}; return v[0]; }\n' >"$root/use.cpp"
  CACHE_LOG="$root/pch-cache.log" make_pch "$root" || fail "$name: the precompiled header was not made"
  [ -s "$root/pch.hxx.pch" ] || fail "$name: no precompiled header"
  [ -s "$root/pch.hxx.pch.sum" ] || fail "$name: no checksum beside the precompiled header"
  [ -e "$root/pch-cache.log" ] && fail "$name: the precompiled header went through the cache"
done
a="$scratch/a"
b="$scratch/checkout-b"
cmp -s "$a/pch.hxx.pch.sum" "$b/pch.hxx.pch.sum" || fail "the checksum names the checkout's path"

# A source using it: the cache is handed the driver's -include, from which the driver takes the
# precompiled header beside it.
(cd "$a" && CACHE_LOG="$a/use-cache.log" bash "$launcher" "$a" "$scratch/cache.sh" "$compiler" -std=c++20 -Xclang -fno-pch-timestamp \
  -Winvalid-pch -Xclang -include-pch -Xclang "$a/pch.hxx.pch" -Xclang -include -Xclang "$a/pch.hxx" -c use.cpp -o use.o) ||
  fail "the source using the precompiled header did not compile"
expected=$(printf '%s\n' "$compiler" -std=c++20 -Xclang -fno-pch-timestamp -Winvalid-pch -include "$a/pch.hxx" -c use.cpp -o use.o)
[ "$(cat "$a/use-cache.log" 2>/dev/null)" = "$expected" ] || fail "the cache was handed: $(tr '\n' ' ' <"$a/use-cache.log")"
mapfile -t handed <"$a/use-cache.log"
(cd "$a" && "${handed[@]}" -### 2>&1) | grep -q '"-include-pch" "[^"]*pch.hxx.pch"' || fail "the driver does not take the precompiled header"

# Another macro value is another checksum.
printf '#include <vector>\n#define LAUNCHER_VALUE 8\n' >"$b/pch.hxx"
before=$(cat "$b/pch.hxx.pch.sum")
CACHE_LOG="$b/pch-cache.log" make_pch "$b" || fail "the changed header's precompiled form was not made"
[ "$before" != "$(cat "$b/pch.hxx.pch.sum")" ] || fail "the checksum did not change with the header's macro"

# A compile error is the launcher's error.
printf 'this is not C++\n' >"$b/pch.hxx"
if CACHE_LOG="$b/pch-cache.log" make_pch "$b" 2>/dev/null; then fail "a broken header's compile succeeded"; fi

[ $failures -eq 0 ] || exit 1
echo "CompileLauncherTests: passed"
