"""A reader and a writer of library packages, as docs/file-format.md describes them.

It shares nothing with the library, so that the tests have a second opinion on every byte. Unlike the
library's, this reader forgives nothing: a byte that the format does not account for is an error.

    package_format.py read  definitions|instances PACKAGE
    package_format.py write definitions|instances PACKAGE ROOT FILES ASSETS

`read` prints the assets, and `write` takes them from the file ASSETS, in the form that package_format.h
describes: as counted texts, three for each value. FILES holds two for each file: its path and its content.
"""

import ast
import collections
import dataclasses
import io
import math
import posixpath
import re
import struct
import sys
import urllib.parse
import zipfile
from html import escape, unescape
from xml.etree import ElementTree


class FormatError(Exception):
    pass


def require(condition, problem):
    if not condition:
        raise FormatError(problem)


def to_bytes(text):
    return text.encode("utf-8", "surrogateescape")


def to_text(data):
    return data.decode("utf-8", "surrogateescape")


def name_order(name):
    return [byte ^ 0x80 for byte in to_bytes(name)]


# Values. A kind is the layout of a fixed-size value in the notation of `struct`, "text", "bytes" or
# "nothing"; in a list, it stands for a counted list of that.


class Reader:
    def __init__(self, data, what):
        self.data, self.what, self.position = data, what, 0

    def at_end(self):
        return self.position == len(self.data)

    def take(self, count):
        require(self.position + count <= len(self.data), f"{self.what} ends too early")
        self.position += count
        return self.data[self.position - count : self.position]

    def read(self, kind):
        if isinstance(kind, list):
            return [self.read(kind[0]) for _ in range(self.read("I"))]
        if kind == "nothing":
            return None
        if kind == "bytes":
            return self.take(self.read("I"))
        if kind == "text":
            return to_text(self.read("bytes"))
        data = self.take(struct.calcsize("<" + kind))
        require(kind != "?" or data[0] <= 1, f"{self.what} has {data[0]} for a flag")
        fields = struct.unpack("<" + kind, data)
        return fields if len(fields) > 1 else fields[0]

    def finish(self):
        require(self.at_end(), f"{self.what} has {len(self.data) - self.position} bytes left over")


def encode(kind, value):
    """None stands for zero, or the empty text or list."""
    if isinstance(kind, list):
        return encode("I", len(value or [])) + b"".join(encode(kind[0], item) for item in value or [])
    if kind == "nothing":
        return b""
    if kind == "bytes":
        return encode("I", len(value or b"")) + (value or b"")
    if kind == "text":
        return encode("bytes", to_bytes(value or ""))
    if value is None:
        return bytes(struct.calcsize("<" + kind))
    return struct.pack("<" + kind, *(value if isinstance(value, tuple) else [value]))


# The zip container and the package parts.

PROLOG = '<?xml version="1.0" encoding="utf-8" ?>'
CORE, LINKS = "core.xml", "cnx.xml"
CONTENT_TYPES, DESCRIPTOR = "[Content_Types].xml", "quorvane-design-package.xml"
CORE_FORM = (
    '<root version="1" name="root"><group name="content">'
    '<node name="asset" class="schema.quorvane.package.1.asset">{}</node></group></root>'
)
LINKS_FORM = '<root version="1" name="root"><group name="default">{}</group></root>'
TYPES_FORM = '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">{}</Types>'
DESCRIPTOR_FORM = "<formats><format>{}/design-package/2009</format></formats>"
FILE_CLASS = ' class="schema.quorvane.data.1.resource"'
PROPERTY = r'<(\w+) (?:name="([^"<]+)"|locale="en-us")>([^<]*)</\1>'
LINK = f'<link name="([^"<]*)"({FILE_CLASS})?>(.*?)</link>'
CONTENT_TYPE = r'<Default Extension="([^"<]*)" ContentType="([^"<]*)"/>'
KNOWN_TYPES = dict.fromkeys(["png", "jpg", "exr", "hdr"], "image/png") | {"xml": "application/xml"}


def stored_path(path):
    return urllib.parse.quote(to_bytes(path), safe="/[]").replace("~", "%7E")


def extension_of(name):
    return name.rpartition(".")[2] if "." in name else ""


def content_type(name):
    return KNOWN_TYPES.get(extension_of(name), "application/octet-stream")


def unzip(data):
    """The content of each entry, by its decoded path."""
    files, position = {}, 0
    with zipfile.ZipFile(io.BytesIO(data)) as package:
        for entry in package.infolist():
            name, path = entry.filename.encode(), urllib.parse.unquote(entry.filename)
            fields = (entry.flag_bits, entry.compress_type, entry.CRC, entry.compress_size, entry.file_size)
            local = struct.unpack_from("<I2xHH4xIIIHH", data, position)
            require(local == (0x04034B50, *fields, len(name), 0), f"the local header of {path} differs")
            require(stored_path(path) == entry.filename, f"{entry.filename} is not in the stored form")
            require(path not in files and not entry.is_dir(), f"{path} is repeated or a folder")
            files[path] = package.read(entry)
            position += 30 + len(name) + entry.compress_size
        size = sum(46 + len(entry.filename.encode()) for entry in package.infolist())
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(files), len(files), size, position, 0)
    require(data[position + size :] == end, "the zip holds more than its entries and their directory")
    return files


def list_folders(files):
    """For each folder, whether each of its entries is a file. Parts are no entries."""
    folders = collections.defaultdict(dict)
    for path in files:
        is_file = True
        while path:
            path, name = posixpath.split(path)
            entries = folders[path]
            if name not in (CORE, LINKS, CONTENT_TYPES, DESCRIPTOR):
                entries[name] = is_file
            is_file = False
    return {path: sorted(names.items(), key=lambda e: stored_path(e[0])) for path, names in folders.items()}


def inside_of(files, path, form):
    """What a part has in the place of the braces of `form`."""
    require(path in files, f"{path} is missing")
    ElementTree.fromstring(files[path])
    text, (head, tail) = files[path].decode(), (PROLOG + form).split("{}")
    require(text.startswith(head) and text.endswith(tail), f"{path} has another frame")
    return text[len(head) : len(text) - len(tail)]


def split_into(pattern, text, path):
    require(not re.sub(pattern, "", text, flags=re.S), f"{path} has an unexpected element")
    return re.findall(pattern, text, re.S)


def check_links(files, folder, entries):
    path = posixpath.join(folder, LINKS)
    links = split_into(LINK, inside_of(files, path, LINKS_FORM), path)
    require(len(links) == len(entries), f"{path} does not have a link for each entry")
    for (name, is_file), (link_name, file_class, inside) in zip(entries, links):
        properties = {key: text for _, key, text in split_into(PROPERTY, inside, path)}
        require(bool(file_class) == is_file, f"{path} has the wrong class for {name}")
        # The writer decodes escapes in these texts, so a name that has some cannot be told again.
        if name.isprintable() and "%" not in name:
            require(unescape(properties.get("name", link_name)) == name, f"{path} does not name {name}")


def check_parts(files):
    folders = list_folders(files)
    for folder, entries in folders.items():
        path = posixpath.join(folder, CORE)
        names = [name for _, name, _ in split_into(PROPERTY, inside_of(files, path, CORE_FORM), path)]
        require(names.count("identifier") == 1, f"{path} does not have one identifier")
        if entries:
            check_links(files, folder, entries)
    inside_of(files, DESCRIPTOR, DESCRIPTOR_FORM)
    declared = split_into(CONTENT_TYPE, inside_of(files, CONTENT_TYPES, TYPES_FORM), CONTENT_TYPES)
    declared = sorted((urllib.parse.unquote(unescape(extension)), kind) for extension, kind in declared)
    needed = sorted((urllib.parse.unquote(extension), kind) for extension, kind in content_types(folders))
    require(declared == needed, f"{CONTENT_TYPES} does not fit the files")


def content_types(folders):
    names = [CORE] + [name for entries in folders.values() for name, is_file in entries if is_file]
    return sorted({(extension_of(name), content_type(name)) for name in names})


def make_parts(files, root):
    def link(name, is_file):
        if not is_file:
            return f'<link name="{escape(name)}"></link>'
        return f'<link name="{escape(name)}"{FILE_CLASS}><uri name="name">{escape(name)}</uri></link>'

    folders = list_folders(files)
    types = (f'<Default Extension="{e}" ContentType="{t}"/>' for e, t in content_types(folders))
    parts = {
        CONTENT_TYPES: TYPES_FORM.format("".join(types)),
        DESCRIPTOR: DESCRIPTOR_FORM.format("http://elsewhere.example"),
    }
    identifier = f'<uuid name="identifier">{escape(root)}</uuid>'
    for folder, entries in folders.items():
        parts[posixpath.join(folder, CORE)] = CORE_FORM.format(identifier)
        parts[posixpath.join(folder, LINKS)] = LINKS_FORM.format("".join(link(*entry) for entry in entries))
    return {path: (PROLOG + text).encode() for path, text in parts.items()}


# Record stores.

NONE = 0xFFFFFFFF
STORE_HEADER, BLOCK_HEADER = struct.Struct("<HHIII"), struct.Struct("<IHH")
BLOCK_DATA = 128
BLOCK_SIZE = BLOCK_HEADER.size + BLOCK_DATA


class StoreReader:
    """Every block must be in one record or in the free chain."""

    def __init__(self, data, what):
        self.data, self.what = data, what
        require(len(data) % BLOCK_SIZE == STORE_HEADER.size, f"{what} does not end with a block")
        self.unvisited = set(range(len(data) // BLOCK_SIZE))
        block_size, reserved, first, last, version = STORE_HEADER.unpack_from(data)
        require((block_size, reserved, version) == (BLOCK_SIZE, 0, 0), f"{what} has a bad header")
        free = list(self.chain(first))
        numbers = [number for number, _, _, _ in free] or [NONE]
        require(numbers == sorted(numbers) and numbers[-1] == last, f"{what} has a bad free chain")
        require(not any(used or head for _, used, head, _ in free), f"{what} has a free block in use")

    def chain(self, number):
        while number != NONE:
            require(number in self.unvisited, f"block {number} of {self.what} is missing or used twice")
            self.unvisited.remove(number)
            offset = STORE_HEADER.size + BLOCK_SIZE * number
            following, used, head = BLOCK_HEADER.unpack_from(self.data, offset)
            yield number, used, head, self.data[offset + BLOCK_HEADER.size : offset + BLOCK_SIZE][:used]
            number = following

    def record(self, first, asset):
        blocks, what = list(self.chain(first)), f"{asset} in {self.what}"
        data = b"".join(content for _, _, _, content in blocks)
        expected = [(first + i, len(piece), i == 0, piece) for i, piece in enumerate(split_into_blocks(data))]
        require(blocks == expected, f"{what} has a bad chain of blocks")
        return Reader(data, what)

    def finish(self):
        require(not self.unvisited, f"{self.what} has lost the blocks {sorted(self.unvisited)}")


def split_into_blocks(data):
    return [data[start : start + BLOCK_DATA] for start in range(0, len(data), BLOCK_DATA)] or [b""]


class StoreWriter:
    """Block 0 is free and holds old bytes, as in a library that has been edited."""

    def __init__(self):
        self.blocks = [BLOCK_HEADER.pack(NONE, 0, 0) + b"\xee" * BLOCK_DATA]

    def add(self, data):
        first, pieces = len(self.blocks), split_into_blocks(data)
        for i, piece in enumerate(pieces):
            following = first + i + 1 if i + 1 < len(pieces) else NONE
            header = BLOCK_HEADER.pack(following, len(piece), i == 0)
            self.blocks.append(header + piece.ljust(BLOCK_DATA, b"\0"))
        return first

    def data(self):
        return STORE_HEADER.pack(BLOCK_SIZE, 0, 0, 0, 0) + b"".join(self.blocks)


# Schemas.

COMMON = "CommonSchema"
INSTANCE, ITERATOR, READ_ONLY = range(3)
ELEMENT_KINDS = {
    **dict.fromkeys(["String", "type", "localtype", "localname", "ui", "implementation"], "text"),
    **dict.fromkeys(["DateTime", "Uuid", "URL", "TextureURI"], "text"),
    **{"Binary": "bytes", "Boolean": "?", "Integer": "i", "Choice": "i", "Float": "d", "Distance": "d"},
    **{"Color": "4d", "Vector3": "3d", "Reference": "nothing"},
}
NO_LISTS = {"DateTime", "Uuid", "Binary", "Boolean", "Reference"}
LIST_ELEMENTS = {"String", "URL", "Integer", "Choice", "Float", "Distance", "Color"}
FIXED_NAMES = {"type": "assettype", "localtype": "localtype", "localname": "localname"}
ADDED_TO_COMMON = {"AssetLibID": INSTANCE, "VersionGUID": ITERATOR}
ADDED_TO_COMMON |= {"localtype": READ_ONLY, "localname": READ_ONLY}


@dataclasses.dataclass(frozen=True)
class Property:
    kind: object
    group: int
    connectable: bool = False
    texture: bool = False
    default: str = ""  # The first item of "val".


def split_items(text):
    items = [""]
    for piece in re.findall(r"\\.?|.", text, re.S):
        if piece in ",|":
            items.append("")
        else:
            items[-1] += piece.removeprefix("\\")
    return items


def first_number(text):
    match = re.match(r"\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?", text)
    return float(match[0]) if match else 0.0


def default_is_accepted(element):
    if element.tag in FIXED_NAMES:
        return bool(element.get("val"))
    if element.tag == "Choice":
        choices = {}
        for choice in element.iter("ChoiceValue"):
            name, value = choice.get("id"), int(first_number(choice.get("val", "")))
            if name and value >= 0 and value not in choices.values():
                choices.setdefault(name, value)
        return split_items(element.get("val", ""))[0] in choices
    if element.tag == "Color":
        limits = {"valR": 255, "valG": 255, "valB": 255, "valA": 1}
        return all(0 <= first_number(element.get(name, "")) <= most for name, most in limits.items())
    if element.tag in ("Integer", "Float", "Distance") and len(element):
        value, is_integer = first_number(element.get("val", "")), element.tag == "Integer"
        return bounds_accept(element[-1], int(value) if is_integer else value, is_integer)
    return True


def bounds_accept(bounds, value, is_integer):
    if bounds.get("percentage") == "true":
        return 0 <= value <= 1
    low = first_number(bounds.get("minimum")) if "minimum" in bounds.attrib else -math.inf
    high = first_number(bounds.get("maximum")) if "maximum" in bounds.attrib else math.inf
    takes_low = bounds.get("minimumisinclusive", "true") == "true"
    takes_high = bounds.get("maximumisinclusive", "true") == "true"
    if low > high or (low == high and not (takes_low and takes_high)):
        return True  # Bounds that no number fits are ignored.
    if is_integer and any(limit % 1 > 0 for limit in (low, high)):
        return False
    return low < value < high or (value == low and takes_low) or (value == high and takes_high)


def property_of(element, name):
    """None if the element makes no property."""
    tag = element.tag
    read_only, iterator, multiple = (
        element.get(flag) == "true" for flag in ("readonly", "definitionIteratorData", "allowmultiplevalues")
    )
    connectable = element.get("allowconnectedassets") in ("single", "multiple")
    conflicts = (read_only and iterator, multiple and tag in NO_LISTS, tag == "Reference" and not connectable)
    if tag not in ELEMENT_KINDS or any(conflicts) or not default_is_accepted(element):
        return None

    kind, default = ELEMENT_KINDS[tag], split_items(element.get("val", ""))[0]
    if tag in ("type", "ui", "implementation") or (tag, name) == ("String", "assettype"):
        return Property(kind, READ_ONLY, default=default)
    if tag == "TextureURI" or (multiple and tag in LIST_ELEMENTS):
        kind = [kind]
    elif kind == "d" and element.get("unit"):
        kind = "Id"
    group = READ_ONLY if read_only else ITERATOR if iterator else INSTANCE
    return Property(kind, group, connectable, tag == "TextureURI", default)


def parse_schema(document):
    """The identifier, and the properties that the document itself declares."""
    identifier, properties, aliases = "", {}, {}
    for element in ElementTree.fromstring(document):
        name, items = FIXED_NAMES.get(element.tag, element.get("id")), split_items(element.get("val", ""))
        if element.tag == "UID":
            identifier = identifier or (items[0] if len(items) == 1 else "")
        elif element.tag == "Base" and len(items) == 1 and items[0]:
            properties.setdefault("BaseSchema", Property("text", ITERATOR, default=items[0]))
        elif element.tag == "PropertyAlias":
            aliases.setdefault(element.get("alias"), name)
        elif name and name not in properties and aliases.get(name) not in properties:
            if made := property_of(element, name):
                properties[name] = made
    properties.setdefault("SchemaVersion", Property("i", READ_ONLY))
    return identifier, properties


class Schemas:
    def __init__(self, documents):
        self.declared = {}
        for name, document in documents.items():
            identifier, properties = parse_schema(document)
            require(name == identifier + ".xml", f"the schema {identifier} is in the file {name}")
            self.declared[identifier] = properties
        # In the oldest libraries, the instance property that "BaseSchema" is stored after.
        self.before_base_schema = None
        if COMMON in self.declared:
            self.complete_common(self.declared[COMMON])

    def complete_common(self, common):
        for name, group in ADDED_TO_COMMON.items():
            common.setdefault(name, Property("text", group))
        names = names_in_group(common, INSTANCE)
        if "BaseSchema" in names:
            self.before_base_schema = names[names.index("BaseSchema") - 1]
            common["BaseSchema"] = Property("text", ITERATOR)

    def properties(self, identifier):
        require(identifier in self.declared, f"the schema {identifier} is missing")
        own = dict(self.declared[identifier])
        if identifier != COMMON:
            require("BaseSchema" in own, f"the schema {identifier} has no base")
            for name, inherited in self.properties(own["BaseSchema"].default).items():
                mine = own.get(name, inherited)
                texture = inherited.texture and mine.texture
                own[name] = Property(mine.kind, inherited.group, inherited.connectable, texture, mine.default)
        return own

    def asset_type(self, identifier):
        found = self.properties(identifier).get("assettype")
        return found.default if found else ""


def names_in_group(properties, group):
    return sorted((name for name in properties if properties[name].group == group), key=name_order)


# Libraries.

VERSIONS, CONTENTS = "AssetData/StreamVersionTable.inf", "AssetData/AssetTableOfContents.bin"
STORES = {
    ITERATOR: "AssetData/DefinitionIteratorProperties.bin",
    INSTANCE: "AssetData/InstanceProperties.bin",
}
MAP_CHANNELS = {"texture_MapChannel", "unifiedbitmap_MapChannel"}
DEFINITION, CONNECTIONS = "(definition)", "->"


class Layout:
    """What the version table and the schemas of a library say about its other files."""

    def __init__(self, files):
        table = re.sub(r"\s", "", files.get(VERSIONS, b"").decode())
        versions = {"AssetTableOfContents": (3, 1), "DefinitionIteratorProperties": (3, 2)}
        for name, major, minor in re.findall(r"([^:]*):(-?\d+).(-?\d+)[^,]*,?", table):
            versions[name] = (int(major), int(minor))
        self.contents_name_schemas = versions["AssetTableOfContents"][1] >= 1
        self.stores_version_guid = not (3,) < versions["DefinitionIteratorProperties"] < (3, 2)
        documents = (path for path in files if posixpath.dirname(path) == "Schemas")
        names = set(map(posixpath.basename, documents)) - {CORE, LINKS}
        self.schemas = Schemas({name: files["Schemas/" + name] for name in names})

    def fields(self, schema, group):
        """The names and properties of the values in a record, in their order."""
        properties, moved_after = self.schemas.properties(schema), self.schemas.before_base_schema
        for name in names_in_group(properties, group):
            if name == "VersionGUID" and not self.stores_version_guid:
                continue
            if group == ITERATOR and not (name == "BaseSchema" and moved_after):
                yield name, Property(properties[name].kind, ITERATOR)
            elif group == INSTANCE and name not in MAP_CHANNELS:
                yield name, properties[name]
                if name == moved_after:
                    yield "BaseSchema", properties["BaseSchema"]


def read_values(record, fields):
    values = {}
    for name, field in fields:
        values[name] = record.read("text" if field.texture and record.read("?") else field.kind)
        if field.connectable and record.read("?"):
            values[name + CONNECTIONS] = (record.read("?"), record.read(["text"]))
            require(values[name + CONNECTIONS][1], f"{record.what} announces connections and has none")
    record.finish()
    return {name: value for name, value in values.items() if value is not None}


def encode_values(values, fields):
    data = b""
    for name, field in fields:
        is_file_name = field.texture and isinstance(values.get(name), str)
        if field.texture:
            data += encode("?", is_file_name)
        data += encode("text" if is_file_name else field.kind, values.get(name))
        if field.connectable:
            enabled, connected = values.get(name + CONNECTIONS, (True, []))
            data += encode("??", (True, enabled)) + encode(["text"], connected) if connected else b"\0"
    return data


def read_asset(contents, stores, layout, instances):
    name, asset_type = contents.read("text"), contents.read("text")
    records = {group: store.record(contents.read("I"), name) for group, store in stores.items()}
    schema = records[INSTANCE].read("text")
    require(records[INSTANCE].read("text") == name, f"the record of {name} has another name")
    require(not layout.contents_name_schemas or contents.read("text") == schema, f"{name} has two schemas")
    require(asset_type == layout.schemas.asset_type(schema), f"{name} is listed with the type {asset_type!r}")
    values = {DEFINITION: records[INSTANCE].read("text")} if instances else {}
    for group, record in records.items():
        values |= read_values(record, layout.fields(schema, group))
    require(values.get("BaseSchema") == schema, f"{name} has two schemas")
    return name, values


def read_package(data, instances):
    files = unzip(data)
    root = next((name for name, _ in list_folders(files).get("", [])), "")
    require(f"{root}/{CONTENTS}" in files, "the first entry is no library in the current layout")
    check_parts(files)
    files = {path.removeprefix(root + "/"): files[path] for path in files if path.startswith(root + "/")}

    layout, contents = Layout(files), Reader(files[CONTENTS], CONTENTS)
    stores = {group: StoreReader(files.get(path, b""), path) for group, path in STORES.items()}
    assets = []
    while not contents.at_end():
        assets.append(read_asset(contents, stores, layout, instances))
    for store in stores.values():
        store.finish()
    names = [name for name, _ in assets]
    require(names == sorted(set(names), key=name_order), f"{CONTENTS} is out of order")
    return dict(assets)


def write_package(root, files, assets, instances):
    layout, contents = Layout(files), b""
    stores = {group: StoreWriter() for group in STORES}
    for name in sorted(assets, key=name_order):
        values, schema = assets[name], assets[name]["BaseSchema"]
        header = encode("text", schema) + encode("text", name)
        header += encode("text", values.get(DEFINITION)) if instances else b""
        contents += encode("text", name) + encode("text", layout.schemas.asset_type(schema))
        for group, store in stores.items():
            record = encode_values(values, layout.fields(schema, group))
            contents += encode("I", store.add(header + record if group == INSTANCE else record))
        contents += encode("text", schema) if layout.contents_name_schemas else b""

    files = files | {CONTENTS: contents} | {STORES[group]: store.data() for group, store in stores.items()}
    files = {f"{root}/{path}": content for path, content in files.items()}
    output = io.BytesIO()
    with zipfile.ZipFile(output, "w", zipfile.ZIP_DEFLATED) as package:
        for path, content in (files | make_parts(files, root)).items():
            package.writestr(stored_path(path), content)
    return output.getvalue()


def read_rows(path, width):
    with open(path, "rb") as source:
        texts = Reader(source.read(), path)
    while not texts.at_end():
        yield [texts.read("bytes") for _ in range(width)]


def main(command, content, package, root=None, files_path=None, assets_path=None):
    instances = content == "instances"
    if command == "read":
        with open(package, "rb") as source:
            assets = read_package(source.read(), instances)
        for name, values in assets.items():
            for key, value in values.items():
                sys.stdout.buffer.write(b"".join(encode("text", text) for text in (name, key, repr(value))))
    else:
        files = {to_text(path): data for path, data in read_rows(files_path, 2)}
        assets = collections.defaultdict(dict)
        for name, key, value in read_rows(assets_path, 3):
            assets[to_text(name)][to_text(key)] = ast.literal_eval(value.decode())
        with open(package, "wb") as target:
            target.write(write_package(root, files, assets, instances))


if __name__ == "__main__":
    try:
        main(*sys.argv[1:])
    except (FormatError, ElementTree.ParseError, zipfile.BadZipFile) as problem:
        print(problem)
        sys.exit(1)
