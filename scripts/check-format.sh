#!/usr/bin/env bash
# Fails when a C++ source differs from the checked-in .clang-format layout.
# Fix with: clang-format -i FILE (or git clang-format for the lines of a change).
cd "${1:-.}" || exit 2
command -v clang-format >/dev/null || { echo "clang-format is not installed"; exit 2; }
mapfile -t files < <(find app common db orders scene geometry catalogue exchange ui bench \
                          \( -name '*.cpp' -o -name '*.h' \) -not -path '*/tests/data/*' | sort)
if ! out=$(clang-format --dry-run -Werror "${files[@]}" 2>&1); then
  echo "$out" | grep -E '^[^ ].*(warning|error):' | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  exit 1
fi
echo "format ok (${#files[@]} files)"
