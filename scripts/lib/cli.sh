# The command-line conventions of the project's scripts, sourced by each of them: --help prints the
# script's header comment (its usage), --version the project's version, and a usage error ends the
# script with status 2 and one line that names what is at fault.
#   source "$root/scripts/lib/cli.sh"
#   cli_common "$@"                 ends the script for --help and --version given first
#   cli_usage_error "MESSAGE"       "NAME: MESSAGE (see NAME --help)" on standard error, status 2
cli_name="$(basename "$0")"

cli_help() {
  # The header comment: every comment line after the first line, up to the first other line.
  sed -n '2,$ { /^#/!q; s/^# \{0,1\}//; p; }' "$0"
}

cli_version() {
  local here
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  echo "$cli_name $(sed -n 's/^project(tavik VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")"
}

cli_usage_error() {
  echo "$cli_name: $1 (see $cli_name --help)" >&2
  exit 2
}

cli_common() {
  case "${1:-}" in
    -h | --help) cli_help; exit 0 ;;
    --version) cli_version; exit 0 ;;
  esac
}
