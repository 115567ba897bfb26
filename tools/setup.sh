# Shared by tools/run and tools/test: install what is needed, then configure and build.
# Sourced, not run.

# What building and running the program need (Liberation Sans stands in for the form's Arial);
# make is for CMake's default generator, which packagers use.
K7_BUILD_PACKAGES=(
    g++ cmake ninja-build make pkg-config
    qtbase5-dev qttools5-dev qttools5-dev-tools
    libqcustomplot-dev libhidapi-dev libcmark-dev
    fonts-liberation
)
# And what the tests add: sanitizers and fuzzing, windowed runs, the tools the tests call.
K7_TEST_PACKAGES=(
    clang libclang-rt-14-dev
    xvfb xauth openbox x11-utils xdotool
    binutils srecord
    poppler-utils
    librapidcheck-dev
)

# k7_install_packages [test]: the build packages, and with "test" the test packages as well.
k7_install_packages() {
    local wanted=("${K7_BUILD_PACKAGES[@]}")
    [ "${1:-}" = "test" ] && wanted+=("${K7_TEST_PACKAGES[@]}")
    local missing=()
    local p
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# k7_build <build dir> [cmake options...]
k7_build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir"
}
