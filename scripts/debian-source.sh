# shellcheck shell=bash
# Reads the machine's own Debian package source, so that what the scripts add
# (a source-package entry, a fresh system for checks) goes to the same mirror
# or proxy the machine already uses. Sourced by setup.sh and
# check-on-fresh-debian.sh; it only reads files and sets variables.
#
# read_debian_source sets:
#   debian_uris        the URIs of the main suite, space-separated
#   debian_suite       the main suite (the release itself, such as bookworm,
#                      not bookworm-updates or bookworm-security)
#   debian_signed_by   its Signed-By value (a key file, or a key written out
#                      over several lines), empty when none is named
#   debian_trusted     "yes" when the source is marked trusted, else empty
#   debian_has_src     1 when source packages of that suite are already known
# and returns 1 when no Debian source is configured. It looks at
# /etc/apt/sources.list.d/debian.sources (deb822) first, then at
# /etc/apt/sources.list (one-line format), where Debian's own entries are
# conventionally the first; DEBIAN_SOURCES_DIR replaces /etc/apt for tests.

# The release the machine runs, preferred among several plain suites.
debian_codename() {
  local line
  while IFS= read -r line; do
    case "$line" in VERSION_CODENAME=*) line="${line#VERSION_CODENAME=}"; echo "${line//\"/}"; return ;; esac
  done <"${DEBIAN_OS_RELEASE:-/etc/os-release}" 2>/dev/null || true
}

# A plain suite names the release; the others carry a suffix after "-" or "/".
debian_is_plain_suite() {
  case "$1" in *-* | */* | "") return 1 ;; *) return 0 ;; esac
}

# Picks the suite to use from a space-separated list: the codename when it is
# there, else the first plain one.
debian_pick_suite() {
  local suites="$1" codename="$2" s first=""
  for s in $suites; do
    debian_is_plain_suite "$s" || continue
    [ "$s" = "$codename" ] && { echo "$s"; return; }
    [ -n "$first" ] || first="$s"
  done
  echo "$first"
}

debian_word_in() {
  local word="$1" s
  for s in $2; do [ "$s" = "$word" ] && return 0; done
  return 1
}

# Ends one deb822 stanza (the variables are those of debian_read_deb822):
# the first stanza of the release wins, and one with the machine's own
# codename replaces an earlier one that only had another plain suite.
debian_take_stanza() {
  [ -n "$types$uris$suites" ] || return 0
  local suite
  if [ "${enabled,,}" != "no" ] && debian_word_in deb "$types" && [ -n "$uris" ] && debian_word_in main "$comps"; then
    suite="$(debian_pick_suite "$suites" "$codename")"
    if [ -n "$suite" ] && { [ "$found" -eq 0 ] || { [ "$suite" = "$codename" ] && [ "$debian_suite" != "$codename" ]; }; }; then
      debian_uris="${uris# }"
      debian_suite="$suite"
      debian_signed_by="$signed"
      debian_trusted="${trusted,,}"
      debian_has_src=0
      if debian_word_in deb-src "$types"; then debian_has_src=1; fi
      found=1
    fi
  fi
  types="" uris="" suites="" comps="" signed="" trusted="" enabled="" field=""
}

# deb822: stanzas separated by blank lines, "Field: value" with continuation
# lines that start with a space or a tab, comments starting with "#".
debian_read_deb822() {
  local file="$1" codename="$2" line field="" value types="" uris="" suites="" comps="" signed="" trusted="" enabled=""
  local found=0
  while IFS= read -r line || [ -n "$line" ]; do
    case "$line" in "#"*) continue ;; esac
    if [ -z "${line//[ $'\t']/}" ]; then
      debian_take_stanza
      continue
    fi
    case "$line" in
      [\ $'\t']*)
        # A continuation line belongs to the field before it; only a key
        # written out in Signed-By spans lines in practice.
        if [ "$field" = "signed-by" ]; then signed+=$'\n'"$line"; fi
        continue ;;
    esac
    field="${line%%:*}"
    field="${field,,}"
    value="${line#*:}"
    value="${value#"${value%%[! $'\t']*}"}"
    value="${value%"${value##*[! $'\t']}"}"
    case "$field" in
      types) types="$value" ;;
      uris) uris+=" $value" ;;
      suites) suites="$value" ;;
      components) comps="$value" ;;
      signed-by) signed="$value" ;;
      trusted) trusted="$value" ;;
      enabled) enabled="$value" ;;
    esac
  done <"$file"
  debian_take_stanza
  [ "$found" -eq 1 ]
}

# One-line format: "deb [options] URI suite component...". Every deb line of
# the chosen suite with the same options adds its URI (more mirrors of the
# same archive); a deb-src line of that suite means nothing has to be added.
debian_read_one_line() {
  local file="$1" codename="$2" line kind opts uri suite comps
  local -a words
  local chosen_opts="" found=0 src_uris=""
  local pass
  for pass in pick collect; do
    while IFS= read -r line || [ -n "$line" ]; do
      line="${line%%#*}"
      opts=""
      if [[ "$line" =~ ^[[:space:]]*(deb|deb-src)[[:space:]]+\[([^]]*)\][[:space:]]+(.*)$ ]]; then
        kind="${BASH_REMATCH[1]}" opts="${BASH_REMATCH[2]}" line="${BASH_REMATCH[3]}"
      elif [[ "$line" =~ ^[[:space:]]*(deb|deb-src)[[:space:]]+(.*)$ ]]; then
        kind="${BASH_REMATCH[1]}" line="${BASH_REMATCH[2]}"
      else
        continue
      fi
      read -r -a words <<<"$line"
      [ "${#words[@]}" -ge 3 ] || continue
      uri="${words[0]}" suite="${words[1]}" comps="${words[*]:2}"
      if ! debian_is_plain_suite "$suite" || ! debian_word_in main "$comps"; then continue; fi
      if [ "$kind" = deb-src ]; then
        [ "$pass" = collect ] && src_uris+=" $uri|$suite"
        continue
      fi
      if [ "$pass" = pick ]; then
        if [ "$found" -eq 0 ] || { [ "$suite" = "$codename" ] && [ "$debian_suite" != "$codename" ]; }; then
          debian_suite="$suite" chosen_opts="$opts" found=1
        fi
      elif [ "$suite" = "$debian_suite" ] && [ "$opts" = "$chosen_opts" ]; then
        debian_word_in "$uri" "$debian_uris" || debian_uris="${debian_uris:+$debian_uris }$uri"
      fi
    done <"$file"
    [ "$found" -eq 1 ] || return 1
  done
  debian_signed_by="" debian_trusted="" debian_has_src=0
  local opt
  for opt in $chosen_opts; do
    case "${opt,,}" in
      signed-by=*) debian_signed_by="${opt#*=}" ;;
      trusted=*) debian_trusted="${opt#*=}"; debian_trusted="${debian_trusted,,}" ;;
    esac
  done
  for uri in $debian_uris; do
    debian_word_in "$uri|$debian_suite" "$src_uris" && debian_has_src=1
  done
  return 0
}

# shellcheck disable=SC2034 # the variables are for the scripts that source this file
read_debian_source() {
  local dir="${DEBIAN_SOURCES_DIR:-/etc/apt}" codename
  codename="$(debian_codename)"
  debian_uris="" debian_suite="" debian_signed_by="" debian_trusted="" debian_has_src=0
  if [ -f "$dir/sources.list.d/debian.sources" ] && debian_read_deb822 "$dir/sources.list.d/debian.sources" "$codename"; then
    return 0
  fi
  debian_uris="" debian_suite=""
  [ -f "$dir/sources.list" ] && debian_read_one_line "$dir/sources.list" "$codename"
}
