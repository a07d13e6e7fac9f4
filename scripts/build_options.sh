# shellcheck shell=bash
# The arguments that scripts/build.sh and scripts/build_windows.sh share, read into $dir (the
# build folder), ${options[@]} (for cmake's configure) and ${targets[@]} (for its build):
#   [folder (<default>)] [extra cmake options...] [--target <target>]...
#   read_build_options <default folder> "$@"
read_build_options() {
  dir=${2:-$1}
  shift $(($# > 1 ? 2 : 1))
  options=()
  targets=()
  while [ $# -gt 0 ]; do
    case $1 in
      --target)
        [ $# -ge 2 ] || { echo "$(basename "$0"): --target needs a target's name" >&2; exit 2; }
        targets+=(--target "$2")
        shift 2 ;;
      *) options+=("$1"); shift ;;
    esac
  done
}
