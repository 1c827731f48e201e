#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The Debian changelog of the package, made from CHANGELOG.md.

    debian_changelog.py CHANGELOG.md PACKAGE MAINTAINER OUT

Each "## VERSION (YYYY-MM-DD)" section becomes one entry; its "### " headings
and its "- " items become the entry's lines, the items wrapped at 79 columns.
"""
import datetime
import re
import sys
import textwrap


def entries(markdown):
    version = date = None
    lines = []
    for raw in markdown.splitlines():
        heading = re.match(r"## (\S+) \((\d{4}-\d{2}-\d{2})\)$", raw)
        if heading:
            if version:
                yield version, date, lines
            version, date, lines = heading.group(1), heading.group(2), []
        elif version is None:
            continue
        elif raw.startswith("### "):
            lines.append(("heading", raw[4:].strip()))
        elif raw.startswith("- "):
            lines.append(("item", raw[2:].strip()))
        elif raw.startswith("  ") and lines and lines[-1][0] == "item":
            lines[-1] = ("item", lines[-1][1] + " " + raw.strip())
        elif raw.strip():
            lines.append(("item", raw.strip()))
    if version:
        yield version, date, lines


def main():
    source, package, maintainer, out = sys.argv[1:]
    with open(source, encoding="utf-8") as f:
        markdown = f.read()
    text = []
    sections = list(entries(markdown))
    # Releases of one day follow each other an hour apart, newest last, so
    # that each entry is dated after the one before it.
    later = [sum(1 for _, older, _ in sections[i + 1:] if older == date)
             for i, (_, date, _) in enumerate(sections)]
    for (version, date, lines), hours in zip(sections, later):
        text.append(f"{package} ({version}) unstable; urgency=medium\n\n")
        for kind, line in lines:
            line = line.replace("`", "")
            if kind == "heading":
                if not text[-1].endswith("\n\n"):
                    text.append("\n")
                text.append(f"  [ {line} ]\n")
            else:
                text.append(textwrap.fill(line, width=79, initial_indent="  * ",
                                          subsequent_indent="    ") + "\n")
        when = datetime.datetime.strptime(date, "%Y-%m-%d").replace(
            tzinfo=datetime.timezone.utc) + datetime.timedelta(hours=hours)
        text.append(f"\n -- {maintainer}  {when.strftime('%a, %d %b %Y %H:%M:%S %z')}\n\n")
    if not text:
        sys.exit(f"{source}: no section '## VERSION (YYYY-MM-DD)'")
    with open(out, "w", encoding="utf-8") as f:
        f.write("".join(text).rstrip("\n") + "\n")


main()
