# Sourced by the fuzz scripts with $root (the repository) and $out (the
# script's build folder) set: compiles project sources for a fuzz target.
#   fuzz_objects SOURCE...   sets $objects to the object files
fuzz_flags="-std=c++20 -O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -I$root/src"

fuzz_objects() {
  mkdir -p "$out/obj"
  objects=""
  local s o
  for s in "$@"; do
    o="$out/obj/$(echo "${s#"$root"/src/}" | tr / _).o"
    # Rebuilt when its source or any header changed since.
    if [ ! -f "$o" ] || [ "$s" -nt "$o" ] ||
      [ -n "$(find "$root/src" -name '*.h' -newer "$o" -print -quit)" ]; then
      clang++ $fuzz_flags -c "$s" -o "$o" || return 1
    fi
    objects="$objects $o"
  done
}
