# Sourced by the set-up and the Wine environment: tells whether this machine's
# kernel executes 32-bit x86 programs. Some of our machines answer "Exec format
# error", and there 32-bit Wine cannot start at all.
machine_runs_32bit() {
  local folder="${HALDREX_BUILD_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build}"
  local probe
  mkdir -p "$folder" && probe=$(mktemp "$folder/probe32.XXXXXX") || return 1
  # A 93-byte static i386 ELF program that only calls exit(0).
  echo 'f0VMRgEBAQAAAAAAAAAAAAIAAwABAAAAVIAECDQAAAAAAAAAAAAAADQAIAABAAAAAAAAAAEAAAAAAAAAAIAECACABAhdAAAAXQAAAAUAAAAAEAAAuAEAAAAx282A' \
    | base64 -d > "$probe"
  chmod +x "$probe"
  local status=0
  "$probe" 2>/dev/null || status=1
  rm -f "$probe"
  return "$status"
}
