# What the scripts that build libraries from Debian's own source packages share (wasm-deps.sh,
# windows-deps.sh). Sourced, not run.

sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo

version_of() { # the archive's version of a binary package, without a binNMU suffix
  apt-cache policy "$1" 2>/dev/null | awk '/Candidate:/ {print $2}' | sed 's/+b[0-9]*$//'
}

# fetch_sources LOG PACKAGE...: downloads the source packages into the current folder and
# unpacks them, writing what the tools say to LOG (shown if the download fails).
fetch_sources() {
  local log=$1
  shift
  # apt-get source needs deb-src entries; the security archive serves no sources, so the
  # machine's other archive entries are copied as source entries.
  if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      awk 'BEGIN{RS="";ORS="\n\n"} !/-security/ {sub(/Types: deb\n/,"Types: deb-src\n"); print}' \
        /etc/apt/sources.list.d/debian.sources | $sudo tee /etc/apt/sources.list.d/debian-deb-src.sources >/dev/null
    else
      grep -E '^deb ' /etc/apt/sources.list | grep -v security | sed 's/^deb /deb-src /' |
        $sudo tee /etc/apt/sources.list.d/debian-deb-src.list >/dev/null
    fi
    $sudo apt-get update -qq
  fi
  if ! apt-get source --download-only "$@" >"$log" 2>&1; then
    $sudo apt-get update -qq
    apt-get source --download-only "$@" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
  fi
  local dsc
  for dsc in *.dsc; do dpkg-source -x "$dsc" >>"$log" 2>&1; done
}
