# Sourced: configures and builds the project into $build (default: build/ at the root).
kestrune_build() {
  local root="$1" build="$2"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"$(nproc)"
}
