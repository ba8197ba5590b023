#!/bin/sh
# Checks what each folder of the tree uses of the others, through its #include lines and the
# sources and libraries its CMakeLists.txt files name:
#   platform                  nothing of the other folders
#   dropfile, doordir         only platform
#   door                      not game, setup, maint or questions (the framework serves them)
#   setup, maint, questions   not door or game
# and no folder uses tests, bench or fuzz, which may use everything. A library counts for the
# folder it is built in (door_testing for door). Prints each crossing and exits non-zero when
# there is one not allowed below. Usage: tools/check-includes.sh
set -eu
cd "$(dirname "$0")/.."

# Crossings allowed for a time, each until the work that removes it lands; an entry that no
# longer occurs fails the check too, so that the list only shrinks. One a line: FILE USED
# (a path in the tree, or library:NAME). None today.
allowed='
'

folders=" $(git ls-files | sed -n 's|^\([a-z_]*\)/.*|\1|p' | sort -u | tr '\n' ' ') "

# May folder $1 use folder $2?
may_use() {
  [ "$1" = "$2" ] && return 0
  case $1 in tests | bench | fuzz) return 0 ;; esac
  case $2 in tests | bench | fuzz) return 1 ;; esac
  case $1 in
    platform) return 1 ;;
    dropfile | doordir) [ "$2" = platform ] ;;
    door) case $2 in game | setup | maint | questions) return 1 ;; esac ;;
    setup | maint | questions) case $2 in door | game) return 1 ;; esac ;;
  esac
}

# Every use as "FILE:LINE USED", USED a path in the tree or "library:NAME".
uses() {
  git ls-files '*.h' '*.cc' '*.c' '*.hpp' '*.cpp' | xargs grep -nE \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][a-z_]+/' /dev/null |
    sed -E 's|^([^:]*:[0-9]+):[^"<]*["<]([^">]*).*|\1 \2|'
  for cmake in $(git ls-files '*CMakeLists.txt'); do
    # Sources named from the top of the tree.
    grep -nE '\$\{(CMAKE|PROJECT)_SOURCE_DIR\}/[a-z_]+/' /dev/null "$cmake" |
      sed -E 's|^([^:]*:[0-9]+):.*\$\{[A-Z]+_SOURCE_DIR\}/([a-z_]+/[^ )"]*).*|\1 \2|'
    # Libraries linked: the words of target_link_libraries(...), over several lines too.
    awk '
      /target_link_libraries\(/ { on = 1; sub(/.*target_link_libraries\(/, "") }
      on {
        line = $0; sub(/#.*/, "", line); done = sub(/\).*/, "", line)
        n = split(line, words, /[[:space:]]+/)
        for (i = 1; i <= n; i++) if (words[i] != "") print FILENAME ":" FNR " library:" words[i]
        if (done) on = 0
      }' "$cmake"
  done
}

all=$(uses)
crossings=$(printf '%s\n' "$all" | while read -r place used; do
  file=${place%%:*}
  from=${file%%/*}
  [ "$from" = "$file" ] && continue  # the top of the tree joins the folders
  case $used in
    library:*) name=${used#library:}; to=${name%_testing} ;;
    *) to=${used%%/*} ;;
  esac
  case $folders in *" $to "*) ;; *) continue ;; esac
  may_use "$from" "$to" || echo "$place $used $to"
done)

status=0
while read -r place used to; do
  [ -n "$place" ] || continue
  if printf '%s\n' "$allowed" | grep -qxF "${place%%:*} $used"; then
    echo "includes: $place uses $used (allowed for now)"
  else
    echo "includes: $place uses $used: ${place%%/*} may not use $to"
    status=1
  fi
done <<EOF
$crossings
EOF
while read -r file used; do
  [ -n "$file" ] || continue
  if ! printf '%s\n' "$crossings" | awk -v file="$file" -v used="$used" '
      { sub(/:[0-9]+$/, "", $1) } $1 == file && $2 == used { found = 1 } END { exit !found }'
  then
    echo "includes: $file no longer uses $used: take it off the list in tools/check-includes.sh"
    status=1
  fi
done <<EOF
$allowed
EOF
[ "$status" = 0 ] && echo "includes: $(printf '%s\n' "$all" | wc -l) uses of the folders, none against the rules"
exit $status
