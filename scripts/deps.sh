#!/usr/bin/env bash
# Makes sure the Debian packages inv needs are installed: installs the missing
# ones when it can (as root, or through sudo), otherwise names them and fails.
# Usage: scripts/deps.sh run|test|bench
set -euo pipefail

# The PDF copies of reports embed DejaVu Sans Mono, found by fontconfig and
# read by FreeType, and for Chinese, Japanese and Korean WenQuanYi Micro Hei,
# each cut to the glyphs used by HarfBuzz's subsetter, their pages deflated by
# zlib; the tests read them back
# with poppler's pdftotext. ICU does the Unicode text: normalisation, case,
# grapheme properties, collation keys and code pages. Photos and documents are
# read with libturbojpeg, libheif (HEVC through libde265), libexif and
# poppler-glib (over cairo), and drawn in the terminal with libchafa; the
# insurance dossier's text is laid out by Pango over cairo. The tests
# make HEIC samples with heif-enc (x265) and count a PDF's embedded photos with
# pdfimages. libssl-dev gives SHA-256 for the backups' checksums (with the
# processor's SHA instructions); libzstd-dev compresses the safety copies.
# libpq-dev reaches a PostgreSQL server (inv --server); the tests start a
# throw-away one of postgresql-15 (tests/server).
# The tests build the German and Swedish locales they read from the sources
# of Debian's locales package, with localedef, into the build tree.
run_pkgs=(g++ cmake ninja-build pkg-config libncurses-dev libsqlite3-dev libfontconfig-dev libfreetype-dev zlib1g-dev
          fonts-dejavu-core fonts-wqy-microhei libharfbuzz-dev libcairo2-dev libicu-dev libturbojpeg0-dev libheif-dev
          libde265-0 libexif-dev libchafa-dev libpoppler-glib-dev libpango1.0-dev libssl-dev libzstd-dev libpq-dev)
test_pkgs=(libgtest-dev libgmock-dev libvterm-dev tmux sqlite3 poppler-utils libheif-examples libx265-199 zstd locales
           postgresql-15)
# The end-to-end key timings run the program in tmux; the server benchmark
# starts a throw-away postgresql-15 as the tests do.
bench_pkgs=(tmux postgresql-15)

want=("${run_pkgs[@]}")
case "${1:-run}" in
  run) ;;
  bench) want+=("${bench_pkgs[@]}") ;;  # otherwise the benchmarks measure and check on their own (bench/support)
  test) want+=("${test_pkgs[@]}") ;;
  *) echo "usage: $0 run|test|bench" >&2; exit 2 ;;
esac

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "inv: installing missing Debian packages: ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" && exit 0
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" && exit 0
fi
echo "inv: these Debian packages are missing and could not be installed here:" >&2
echo "  sudo apt-get install ${missing[*]}" >&2
exit 1
