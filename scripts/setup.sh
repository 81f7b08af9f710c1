# What ./run and ./test share. Sourced in the project's top folder.

fail() {
    echo "speedhall: $*" >&2
    exit 1
}

# Installs those of packages.txt that are not installed yet.
install_packages() {
    command -v dpkg-query >/dev/null || {
        echo "speedhall: this is not Debian; make sure that the equivalents of packages.txt are installed" >&2
        return
    }
    local package missing=() as_root=()
    for package in $(sed 's/#.*//' packages.txt); do
        dpkg-query -W -f '${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    echo "Installing ${missing[*]}"
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq || echo "speedhall: could not refresh the package lists" >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
        fail "could not install these packages: ${missing[*]}"
}

# build PRESET FOLDER [TARGET...]: configures the preset, whose build folder is FOLDER, and builds.
build() {
    local preset=$1 folder=$2
    shift 2
    [[ -f $folder/build.ninja ]] || cmake --preset "$preset" --log-level=WARNING || fail "CMake failed; see above"
    cmake --build "$folder" --target "${@:-all}" || fail "the build failed; see above"
}
