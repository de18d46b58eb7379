#!/usr/bin/env bash
# The package's version, as dpkg-parsechangelog reads it from debian/changelog, is the project's
# (a native package: no Debian revision). Only its standard output counts: a warning on standard
# error (a missing locale, say) is no fault of the changelog.
#   changelog_version.sh <debian/changelog> <project version>
set -euo pipefail
version=$(dpkg-parsechangelog -l "$1" -S Version)
[ "$version" = "$2" ] || { echo "debian/changelog is for version '$version', the project is $2"; exit 1; }
echo "debian/changelog is for version $version"
