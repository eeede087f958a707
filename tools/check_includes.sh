#!/usr/bin/env bash
# Fails when the engine layer includes game code: src/platform sits below the game folders.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
platform="$root/src/platform"
game='core|flight|cockpit|ai|missions|multiplayer|app'
bad=0
while IFS= read -r hit; do
  file="${hit%%:*}"
  rest="${hit#*:}"
  line="${rest%%:*}"
  target="$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]*)[>"].*/\1/' <<<"${rest#*:}")"
  target="${target#src/}"
  # Includes resolve from src/ (the include root) or, for a relative one, from the file's folder.
  if [[ "$target" =~ ^($game)/ ]] && [ ! -e "$(dirname "$file")/$target" ]; then
    echo "${file#$root/}:$line: includes game code ($target)" >&2
    bad=1
  elif [[ "$target" == ../* ]]; then
    resolved="$(realpath -m "$(dirname "$file")/$target")"
    if [[ "$resolved" != "$platform"/* ]]; then
      echo "${file#$root/}:$line: includes ${resolved#$root/} from outside src/platform" >&2
      bad=1
    fi
  fi
done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inl' \
  "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](src/)?(\\.\\./|($game)/)" "$platform" || true)
if [ "$bad" -ne 0 ]; then
  echo "src/platform must not include game code (see docs/architecture.md)" >&2
  exit 1
fi
echo "include check: src/platform includes no game code"

# The game folders, lowest first: a folder includes only itself and the folders before it.
order=(core flight cockpit ai multiplayer missions)
rank() {
  local i
  for i in "${!order[@]}"; do [ "${order[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}
bad=0
for folder in "${order[@]}"; do
  own=$(rank "$folder")
  while IFS= read -r hit; do
    file="${hit%%:*}"
    rest="${hit#*:}"
    line="${rest%%:*}"
    target="$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"${rest#*:}")"
    top="${target%%/*}"
    [ "$(rank "$top")" -gt "$own" ] || continue
    rel="${file#$root/}"
    echo "$rel:$line: $folder includes $target from the higher folder $top" >&2
    bad=1
  done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
    "$root/src/$folder" || true)
done
if [ "$bad" -ne 0 ]; then
  echo "game folders include only lower ones: ${order[*]} (see docs/architecture.md)" >&2
  exit 1
fi
echo "include check: the game folders include only lower ones (${order[*]})"
