"""Fails if a source of the library includes a header that its layer may not see."""

import re
import sys
from pathlib import Path

ASSET_LAYER = "src/yxoplugins/calyxon4/"

# Name, rank and folders. A layer sees itself and every layer of a lower rank.
LAYERS = [
    ("public", 0, ["include/"]),
    ("platform", 1, ["platform/"]),
    ("support", 2, ["torvek/rux/common/", "torvek/src/common/"]),
    ("vfs", 4, ["torvek/rux/torvek/vfs/", "torvek/src/torvek/vfs/"]),
    ("types", 3, ["torvek/rux/torvek/", "torvek/src/torvek/"]),
    ("services", 5, [ASSET_LAYER + "services/"]),
    ("properties", 6, [ASSET_LAYER + "properties/"]),
    ("assets", 7, [ASSET_LAYER + "assets/"]),
    ("storage", 8, [ASSET_LAYER + "storage/"]),
    ("material", 9, [ASSET_LAYER + "material/"]),
    ("legacy", 9, [ASSET_LAYER + "legacy/"]),
    ("manager", 10, [ASSET_LAYER + "manager/"]),
]
INCLUDE_ROOTS = [".", "include", "torvek", "src/yxoplugins"]


def layer_of(path):
    """The name and rank of the first layer that holds the path; None outside the library."""
    for name, rank, folders in LAYERS:
        if path.as_posix().startswith(tuple(folders)):
            return name, rank
    return None


def may_include(source, header):
    found = [Path(root, header) for root in INCLUDE_ROOTS if Path(root, header).is_file()]
    own, other = layer_of(source), layer_of(found[0]) if found else None
    return other is not None and (other == own or other[1] < own[1])


def violations():
    folders = {folder for _, _, folders in LAYERS for folder in folders}
    for source in sorted({file for folder in folders for file in Path(folder).rglob("*") if file.is_file()}):
        for header in re.findall(r'^#include "(.+)"', source.read_text(), re.MULTILINE):
            if not may_include(source, header):
                yield f'{source}: the layer {layer_of(source)[0]} may not include "{header}"'


if __name__ == "__main__":
    sys.exit("\n".join(violations()) or None)
