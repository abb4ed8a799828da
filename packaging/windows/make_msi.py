#!/usr/bin/env python3
"""Builds the Windows installer from a WiX source with Debian's wixl (msitools).

wixl 0.101 (Debian 12) writes an installer's tables in the build machine's code page and cannot be
told another: Chinese texts come out empty, or wixl crashes. So this script lets wixl preprocess
the source, puts a placeholder for every text beyond ASCII, lets wixl build the installer, and then
exports the tables that hold placeholders (msiinfo), gives them their texts back and imports them
again (msibuild), after setting the database's code page to 936 (GBK), which holds every text of
this installer. Last it checks that no placeholder is left and that every text arrived.

Files named by a definition (-D NAME=PATH) go into the installer with the time SOURCE_DATE_EPOCH
gives (the commit's, from scripts/release.sh; else 00:00 UTC of --date, the release's date): the
date they get when installed.

The installer itself differs from build to build: Windows Installer wants a new package code
(the summary's revision number) for every package built, and wixl writes the build time into the
summary too.

Usage: make_msi.py --wxs SOURCE.wxs --output OUT.msi --date YYYY-MM-DD [-D NAME=VALUE ...]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from make_zip import source_date_epoch

WIX_NAMESPACE = "http://schemas.microsoft.com/wix/2006/wi"
CODE_PAGE = 936


def run(command, **kwargs):
    result = subprocess.run(command, capture_output=True, **kwargs)
    if result.returncode != 0:
        sys.exit(f"make_msi.py: {' '.join(command)} failed ({result.returncode}):\n"
                 f"{result.stderr.decode(errors='replace')}")
    return result.stdout


def placeholders_for_texts(source, target):
    """Writes `source` with a placeholder for every attribute value beyond ASCII; returns the
    placeholders and their texts."""
    ElementTree.register_namespace("", WIX_NAMESPACE)
    tree = ElementTree.parse(source)
    texts = {}
    for element in tree.iter():
        for name, value in element.attrib.items():
            if value.isascii():
                continue
            if value not in texts.values():
                texts[f"ZZTEXT{len(texts) + 1:03d}ZZ"] = value
            element.set(name, next(p for p, text in texts.items() if text == value))
        if element.text and not element.text.isascii():
            sys.exit(f"make_msi.py: the text of <{element.tag}> must be ASCII")
    tree.write(target, encoding="utf-8", xml_declaration=True)
    return texts


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wxs", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--date", required=True)
    parser.add_argument("-D", dest="defines", action="append", default=[])
    arguments = parser.parse_args()
    mtime = source_date_epoch(arguments.date)

    with tempfile.TemporaryDirectory(dir=os.path.dirname(os.path.abspath(arguments.output))) as work:
        # wixl takes the files by paths relative to the folder it runs in.
        defines = []
        for definition in arguments.defines:
            name, _, value = definition.partition("=")
            if os.path.isfile(value):
                copy = os.path.join("files", name, os.path.basename(value))
                os.makedirs(os.path.join(work, os.path.dirname(copy)))
                shutil.copyfile(value, os.path.join(work, copy))
                os.utime(os.path.join(work, copy), (mtime, mtime))
                value = copy
            defines += ["-D", f"{name}={value}"]

        preprocessed = os.path.join(work, "preprocessed.wxs")
        with open(preprocessed, "wb") as out:
            out.write(run(["wixl", "-E", *defines, os.path.abspath(arguments.wxs)], cwd=work))
        ascii_source = os.path.join(work, "ascii.wxs")
        texts = placeholders_for_texts(preprocessed, ascii_source)

        msi = os.path.join(work, "installer.msi")
        run(["wixl", "-a", "x64", *defines, "-o", msi, ascii_source], cwd=work)

        def table_text(table):
            return run(["msiinfo", "export", msi, table]).decode("utf-8")

        tables = run(["msiinfo", "tables", msi]).decode().split()
        force_code_page = os.path.join(work, "_ForceCodepage.idt")
        with open(force_code_page, "w", newline="") as out:
            out.write(f"\r\n\r\n{CODE_PAGE}\t_ForceCodepage\r\n")
        imports = ["-i", force_code_page]
        for table in tables:
            text = table_text(table)
            if not any(placeholder in text for placeholder in texts):
                continue
            for placeholder, value in texts.items():
                text = text.replace(placeholder, value)
            idt = os.path.join(work, f"{table}.idt")
            with open(idt, "w", encoding="utf-8", newline="") as out:
                out.write(text)
            imports += ["-i", idt]
        run(["msibuild", msi, *imports])

        everything = "".join(table_text(table) for table in tables)
        left = [placeholder for placeholder in texts if placeholder in everything]
        missing = [value for value in texts.values() if value not in everything]
        if left or missing:
            sys.exit(f"make_msi.py: placeholders left {left}, texts missing {missing}")
        shutil.move(msi, arguments.output)


if __name__ == "__main__":
    main()
