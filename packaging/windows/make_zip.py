#!/usr/bin/env python3
"""Packs files into a zip that is the same byte for byte whenever the same files are packed: the
entries in the order given, under one folder, each with the time SOURCE_DATE_EPOCH gives (the
commit's, from scripts/release.sh; else 00:00 UTC of --date, the release's date) and no owner,
permission or extra time fields of the machine that packs them.

Usage: make_zip.py --output OUT.zip --folder NAME --date YYYY-MM-DD FILE[=NAME-IN-ZIP] ...
"""

import argparse
import calendar
import os
import time
import zipfile


def source_date_epoch(date):
    """SOURCE_DATE_EPOCH when set, else 00:00 UTC of `date` (YYYY-MM-DD)."""
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    return calendar.timegm(time.strptime(date, "%Y-%m-%d"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--output", required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--date", required=True)
    parser.add_argument("files", nargs="+")
    arguments = parser.parse_args()

    # A zip's times are local times without a zone: the commit's time in UTC, whatever the zone
    # of the machine that packs.
    date_time = time.gmtime(source_date_epoch(arguments.date))[:6]
    temporary = arguments.output + ".new"
    with zipfile.ZipFile(temporary, "w") as archive:
        for entry in arguments.files:
            path, _, name = entry.partition("=")
            info = zipfile.ZipInfo(f"{arguments.folder}/{name or os.path.basename(path)}", date_time)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0  # MS-DOS: no Unix permissions
            info.external_attr = 0
            with open(path, "rb") as source:
                archive.writestr(info, source.read(), compresslevel=9)
    os.replace(temporary, arguments.output)


if __name__ == "__main__":
    main()
