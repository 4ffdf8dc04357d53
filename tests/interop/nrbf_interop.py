#!/usr/bin/env python3
"""Save files against an independent reader and writer of the MS-NRBF format.

Written from the published format alone (standard library only): it reads every file our code
writes (through savetool) and checks the fields, and it writes files in the other forms the
format allows (shared strings, ClassWithId metadata, backing arrays longer than the list, null
runs of all three kinds, shared empty arrays), which our reader must accept.

    nrbf_interop.py SAVETOOL
"""
import json
import os
import struct
import subprocess
import sys
import tempfile

# --- format constants ------------------------------------------------------------------------

HEADER, CLASS_WITH_ID, SYSTEM_CLASS_WITH_MEMBERS, CLASS_WITH_MEMBERS = 0, 1, 2, 3
SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES, CLASS_WITH_MEMBERS_AND_TYPES = 4, 5
OBJECT_STRING, BINARY_ARRAY, MEMBER_PRIMITIVE_TYPED, MEMBER_REFERENCE = 6, 7, 8, 9
OBJECT_NULL, MESSAGE_END, BINARY_LIBRARY = 10, 11, 12
NULL_MULTIPLE_256, NULL_MULTIPLE = 13, 14
ARRAY_SINGLE_PRIMITIVE, ARRAY_SINGLE_OBJECT, ARRAY_SINGLE_STRING = 15, 16, 17

BT_PRIMITIVE, BT_STRING, BT_OBJECT, BT_SYSTEM_CLASS, BT_CLASS = 0, 1, 2, 3, 4
BT_OBJECT_ARRAY, BT_STRING_ARRAY, BT_PRIMITIVE_ARRAY = 5, 6, 7

P_BOOLEAN, P_BYTE, P_DOUBLE, P_INT16, P_INT32, P_INT64, P_SINGLE = 1, 2, 6, 7, 8, 9, 11
PRIMITIVE_STRUCT = {P_BOOLEAN: "<?", P_BYTE: "<B", P_DOUBLE: "<d", P_INT16: "<h", P_INT32: "<i",
                    P_INT64: "<q", P_SINGLE: "<f", 10: "<b", 14: "<H", 15: "<I", 16: "<Q"}

LIST_OF_STRINGS = ("System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, "
                   "Culture=neutral, PublicKeyToken=b77a5c561934e089]]")
LIST_OF_INTS = ("System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, "
                "Culture=neutral, PublicKeyToken=b77a5c561934e089]]")

# The five records: (member, kind) in field order.
RECORDS = {
    "tovelKit.GameOptionDatas": [("isHaptic", "bool"), ("isBGM", "bool"), ("isSoundEffect", "bool"),
                                 ("language", "string"), ("rotateSensi", "float"), ("aimingSensi", "float"),
                                 ("gold", "int"), ("headShotCount", "int")],
    "tovelKit.StageSaveDatas": [("rankStage", "int"), ("sceneStage", "int")],
    "tovelKit.InventorySaveData": [("selectSkin", "string"), ("selectWeapon", "string"),
                                   ("selectDance", "string"), ("skins", "strings"), ("weapons", "strings"),
                                   ("dances", "strings")],
    "tovelKit.UnlockItemSaveDatas": [("currentKey", "int"), ("currentValue", "int"), ("unlockSaveKey", "ints")],
    "tovelKit.SystemDailyDatas": [("lastDayNotice", "int"), ("lastDayEvent", "int"), ("lastDayStore", "int")],
}


class FormatError(Exception):
    pass


# --- reader ----------------------------------------------------------------------------------

class Ref:
    def __init__(self, object_id):
        self.id = object_id


class NullRun:
    def __init__(self, count):
        self.count = count


class Reader:
    def __init__(self, data):
        self.b = data
        self.at = 0
        self.objects = {}
        self.metadata = {}  # object id -> (class name, member names, types)

    def take(self, n):
        if n < 0 or self.at + n > len(self.b):
            raise FormatError(f"truncated at byte {self.at} (needs {n})")
        out = self.b[self.at:self.at + n]
        self.at += n
        return out

    def unpack(self, fmt):
        return struct.unpack(fmt, self.take(struct.calcsize(fmt)))[0]

    def byte(self):
        return self.unpack("<B")

    def int32(self):
        return self.unpack("<i")

    def lps(self):
        length, shift = 0, 0
        for _ in range(5):
            b = self.byte()
            length |= (b & 0x7F) << shift
            shift += 7
            if not b & 0x80:
                return self.take(length).decode("utf-8")
        raise FormatError("string length longer than five bytes")

    def class_info(self):
        object_id = self.int32()
        name = self.lps()
        count = self.int32()
        return object_id, name, [self.lps() for _ in range(count)]

    def member_types(self, count):
        kinds = [self.byte() for _ in range(count)]
        extra = []
        for k in kinds:
            if k in (BT_PRIMITIVE, BT_PRIMITIVE_ARRAY):
                extra.append(self.byte())
            elif k == BT_SYSTEM_CLASS:
                extra.append(self.lps())
            elif k == BT_CLASS:
                extra.append((self.lps(), self.int32()))
            else:
                extra.append(None)
        return list(zip(kinds, extra))

    def primitive(self, p):
        if p == P_BOOLEAN:
            v = self.byte()
            if v not in (0, 1):
                raise FormatError(f"boolean byte {v}")
            return v == 1
        if p not in PRIMITIVE_STRUCT:
            raise FormatError(f"primitive type {p} not handled")
        return self.unpack(PRIMITIVE_STRUCT[p])

    def member_values(self, types):
        values = []
        for kind, extra in types:
            values.append(self.primitive(extra) if kind == BT_PRIMITIVE else self.record())
        return values

    def class_object(self, object_id, name, members, types):
        self.metadata[object_id] = (name, members, types)
        obj = {"__class": name, "__members": members, "__values": self.member_values(types)}
        self.objects[object_id] = obj
        return Ref(object_id)

    def elements(self, length):
        out = []
        while len(out) < length:
            r = self.record()
            if isinstance(r, NullRun):
                out.extend([None] * r.count)
            else:
                out.append(r)
        if len(out) != length:
            raise FormatError("null run past the end of an array")
        return out

    def record(self):
        kind = self.byte()
        if kind == CLASS_WITH_ID:
            object_id, metadata_id = self.int32(), self.int32()
            if metadata_id not in self.metadata:
                raise FormatError(f"ClassWithId names unknown metadata {metadata_id}")
            name, members, types = self.metadata[metadata_id]
            return self.class_object(object_id, name, members, types)
        if kind == SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES:
            object_id, name, members = self.class_info()
            return self.class_object(object_id, name, members, self.member_types(len(members)))
        if kind == CLASS_WITH_MEMBERS_AND_TYPES:
            object_id, name, members = self.class_info()
            types = self.member_types(len(members))
            self.int32()  # library id
            return self.class_object(object_id, name, members, types)
        if kind == OBJECT_STRING:
            object_id = self.int32()
            self.objects[object_id] = self.lps()
            return Ref(object_id)
        if kind == MEMBER_REFERENCE:
            return Ref(self.int32())
        if kind == OBJECT_NULL:
            return None
        if kind == NULL_MULTIPLE_256:
            return NullRun(self.byte())
        if kind == NULL_MULTIPLE:
            return NullRun(self.int32())
        if kind == BINARY_LIBRARY:
            self.int32()
            self.lps()
            return self.record()  # a library comes before the record that uses it
        if kind == ARRAY_SINGLE_PRIMITIVE:
            object_id, length, p = self.int32(), self.int32(), self.byte()
            if length < 0 or length > len(self.b):
                raise FormatError(f"array length {length}")
            self.objects[object_id] = [self.primitive(p) for _ in range(length)]
            return Ref(object_id)
        if kind in (ARRAY_SINGLE_STRING, ARRAY_SINGLE_OBJECT):
            object_id, length = self.int32(), self.int32()
            if length < 0 or length > len(self.b):
                raise FormatError(f"array length {length}")
            self.objects[object_id] = self.elements(length)
            return Ref(object_id)
        if kind == MEMBER_PRIMITIVE_TYPED:
            return self.primitive(self.byte())
        raise FormatError(f"record type {kind} at byte {self.at - 1} not handled")

    def read(self):
        if self.byte() != HEADER:
            raise FormatError("no stream header")
        root_id = self.int32()
        self.take(12)
        while True:
            if self.at >= len(self.b):
                raise FormatError("no MessageEnd")
            if self.b[self.at] == MESSAGE_END:
                self.at += 1
                break
            self.record()
        if self.at != len(self.b):
            raise FormatError(f"{len(self.b) - self.at} bytes after MessageEnd")
        return self.resolve(Ref(root_id), 0)

    def resolve(self, v, depth):
        if depth > 16:
            raise FormatError("references nest too deep")
        if isinstance(v, Ref):
            if v.id not in self.objects:
                raise FormatError(f"reference to unknown object {v.id}")
            v = self.objects[v.id]
        if isinstance(v, list):
            return [self.resolve(e, depth + 1) for e in v]
        if isinstance(v, dict):
            return {"class": v["__class"],
                    "fields": {m: self.resolve(x, depth + 1) for m, x in zip(v["__members"], v["__values"])}}
        return v


def as_record(tree):
    """The reader's tree as savetool's JSON: lists cut to _size."""
    if tree["class"] not in RECORDS:
        raise FormatError(f"root class {tree['class']}")
    fields = {}
    for member, kind in RECORDS[tree["class"]]:
        v = tree["fields"][member]
        if kind in ("strings", "ints") and v is not None:
            if v["class"] != (LIST_OF_STRINGS if kind == "strings" else LIST_OF_INTS):
                raise FormatError(f"{member} is a {v['class']}")
            v = v["fields"]["_items"][:v["fields"]["_size"]]
        fields[member] = v
    return {"class": tree["class"], "fields": fields}


# --- writer ----------------------------------------------------------------------------------

class Writer:
    """Writes a record; the options choose among the forms the format allows."""

    def __init__(self, library="Interop.Records, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
                 share_strings=False, extra_capacity=0, share_empty_arrays=False, typed_nulls=True):
        self.library = library
        self.share_strings = share_strings
        self.extra_capacity = extra_capacity
        self.share_empty_arrays = share_empty_arrays
        self.out = bytearray()
        self.next_id = 1
        self.string_ids = {}
        self.list_metadata = {}
        self.empty_array = {}

    def new_id(self):
        i = self.next_id
        self.next_id += 1
        return i

    def put(self, fmt, v):
        self.out += struct.pack(fmt, v)

    def lps(self, s):
        b = s.encode("utf-8")
        n = len(b)
        while True:
            if n < 0x80:
                self.out.append(n)
                break
            self.out.append((n & 0x7F) | 0x80)
            n >>= 7
        self.out += b

    def string(self, s):
        if s is None:
            self.out.append(OBJECT_NULL)
        elif self.share_strings and s in self.string_ids:
            self.out.append(MEMBER_REFERENCE)
            self.put("<i", self.string_ids[s])
        else:
            i = self.new_id()
            self.string_ids[s] = i
            self.out.append(OBJECT_STRING)
            self.put("<i", i)
            self.lps(s)

    def nulls(self, n):
        if n == 1:
            self.out.append(OBJECT_NULL)
        elif n <= 255:
            self.out.append(NULL_MULTIPLE_256)
            self.out.append(n)
        else:
            self.out.append(NULL_MULTIPLE)
            self.put("<i", n)

    def write(self, record):
        cls = record["class"]
        members = RECORDS[cls]
        f = record["fields"]
        self.put("<B", HEADER)
        for v in (1, -1, 1, 0):
            self.put("<i", v)
        self.out.append(BINARY_LIBRARY)
        self.put("<i", 2)
        self.lps(self.library)
        self.out.append(CLASS_WITH_MEMBERS_AND_TYPES)
        self.put("<i", self.new_id())
        self.new_id()  # the library's id
        self.lps(cls)
        self.put("<i", len(members))
        for m, _ in members:
            self.lps(m)
        codes = {"bool": (BT_PRIMITIVE, P_BOOLEAN), "int": (BT_PRIMITIVE, P_INT32), "float": (BT_PRIMITIVE, P_SINGLE),
                 "string": (BT_STRING, None), "strings": (BT_SYSTEM_CLASS, LIST_OF_STRINGS),
                 "ints": (BT_SYSTEM_CLASS, LIST_OF_INTS)}
        for _, k in members:
            self.out.append(codes[k][0])
        for _, k in members:
            extra = codes[k][1]
            if isinstance(extra, int):
                self.out.append(extra)
            elif isinstance(extra, str):
                self.lps(extra)
        self.put("<i", 2)
        lists = []
        for m, k in members:
            v = f[m]
            if k == "bool":
                self.out.append(1 if v else 0)
            elif k == "int":
                self.put("<i", v)
            elif k == "float":
                self.put("<f", v)
            elif k == "string":
                self.string(v)
            elif v is None:
                self.out.append(OBJECT_NULL)
            else:
                i = self.new_id()
                lists.append((i, k, v))
                self.out.append(MEMBER_REFERENCE)
                self.put("<i", i)
        arrays = []
        for i, k, v in lists:
            name = LIST_OF_STRINGS if k == "strings" else LIST_OF_INTS
            if name in self.list_metadata:
                self.out.append(CLASS_WITH_ID)
                self.put("<i", i)
                self.put("<i", self.list_metadata[name])
            else:
                self.list_metadata[name] = i
                self.out.append(SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES)
                self.put("<i", i)
                self.lps(name)
                self.put("<i", 3)
                for m in ("_items", "_size", "_version"):
                    self.lps(m)
                self.out += bytes([BT_STRING_ARRAY if k == "strings" else BT_PRIMITIVE_ARRAY, BT_PRIMITIVE,
                                   BT_PRIMITIVE])
                if k == "ints":
                    self.out.append(P_INT32)
                self.out += bytes([P_INT32, P_INT32])
            shared = self.share_empty_arrays and not v and name in self.empty_array
            array_id = self.empty_array[name] if shared else self.new_id()
            if not v and not shared:
                self.empty_array[name] = array_id
            self.out.append(MEMBER_REFERENCE)
            self.put("<i", array_id)
            self.put("<i", len(v))
            self.put("<i", 7)  # _version: readers ignore it
            if not shared:
                arrays.append((array_id, k, v))
        for array_id, k, v in arrays:
            capacity = len(v) + (self.extra_capacity if v else 0)
            if k == "ints":
                self.out.append(ARRAY_SINGLE_PRIMITIVE)
                self.put("<i", array_id)
                self.put("<i", capacity)
                self.out.append(P_INT32)
                for e in v + [0] * (capacity - len(v)):
                    self.put("<i", e)
            else:
                self.out.append(ARRAY_SINGLE_STRING)
                self.put("<i", array_id)
                self.put("<i", capacity)
                run = 0
                for e in v + [None] * (capacity - len(v)):
                    if e is None:
                        run += 1
                        continue
                    if run:
                        self.nulls(run)
                        run = 0
                    self.string(e)
                if run:
                    self.nulls(run)
        self.out.append(MESSAGE_END)
        return bytes(self.out)


# --- the checks ------------------------------------------------------------------------------

def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def same(expected, actual):
    if isinstance(expected, float) or isinstance(actual, float):
        return actual is not None and abs(f32(expected) - f32(actual)) <= 1e-6 * max(1.0, abs(expected))
    if isinstance(expected, dict):
        return isinstance(actual, dict) and expected.keys() == actual.keys() and all(
            same(expected[k], actual[k]) for k in expected)
    if isinstance(expected, list):
        return isinstance(actual, list) and len(expected) == len(actual) and all(
            same(a, b) for a, b in zip(expected, actual))
    return expected == actual and type(expected) is type(actual)


SAMPLES = [
    {"class": "tovelKit.GameOptionDatas",
     "fields": {"isHaptic": True, "isBGM": False, "isSoundEffect": True, "language": "Korean",
                "rotateSensi": 0.75, "aimingSensi": 1.3, "gold": 123456, "headShotCount": -2}},
    {"class": "tovelKit.GameOptionDatas",
     "fields": {"isHaptic": False, "isBGM": True, "isSoundEffect": False, "language": None,
                "rotateSensi": 0.0, "aimingSensi": -0.5, "gold": 2147483647, "headShotCount": 0}},
    {"class": "tovelKit.StageSaveDatas", "fields": {"rankStage": 1, "sceneStage": 1}},
    {"class": "tovelKit.StageSaveDatas", "fields": {"rankStage": 250, "sceneStage": -7}},
    {"class": "tovelKit.InventorySaveData",
     "fields": {"selectSkin": "FBI White", "selectWeapon": "Halvern", "selectDance": "Applause",
                "skins": ["FBI White", "Desert Camo"], "weapons": ["Halvern", "Raskel", "Halvern"], "dances": ["Applause"]}},
    {"class": "tovelKit.InventorySaveData",
     "fields": {"selectSkin": None, "selectWeapon": "\uc800\uaca9\ucd1d \u0645\u0631\u062d\u0628\u0627 " + "x" * 200,
                "selectDance": "", "skins": [], "weapons": None, "dances": ["a", None, "b"]}},
    {"class": "tovelKit.InventorySaveData",
     "fields": {"selectSkin": "FBI White", "selectWeapon": "Halvern", "selectDance": "Applause",
                "skins": [], "weapons": ["Halvern", "Halvern"], "dances": []}},
    {"class": "tovelKit.UnlockItemSaveDatas", "fields": {"currentKey": 3, "currentValue": 40, "unlockSaveKey": [2, 1]}},
    {"class": "tovelKit.UnlockItemSaveDatas", "fields": {"currentKey": 1, "currentValue": 0, "unlockSaveKey": []}},
    {"class": "tovelKit.UnlockItemSaveDatas", "fields": {"currentKey": 1, "currentValue": 0, "unlockSaveKey": None}},
    {"class": "tovelKit.SystemDailyDatas", "fields": {"lastDayNotice": 20261224, "lastDayEvent": 0, "lastDayStore": -1}},
]

WRITER_FORMS = {
    "plain": {},
    "shared strings": {"share_strings": True},
    "capacity +1 (one null)": {"extra_capacity": 1},
    "capacity +20 (ObjectNullMultiple256)": {"extra_capacity": 20},
    "capacity +300 (ObjectNullMultiple)": {"extra_capacity": 300},
    "shared empty arrays": {"share_empty_arrays": True},
    "all at once": {"share_strings": True, "extra_capacity": 5, "share_empty_arrays": True},
}


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    savetool = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory(prefix="sniper-interop-") as tmp:
        # Our writer, their reader; and for records without strings and lists, the same bytes.
        for n, sample in enumerate(SAMPLES):
            path = os.path.join(tmp, f"ours{n}.data")
            run = subprocess.run([savetool, "write", path], input=json.dumps(sample).encode(), capture_output=True)
            if run.returncode != 0:
                failures.append(f"savetool write of sample {n}: {run.stderr.decode().strip()}")
                continue
            data = open(path, "rb").read()
            try:
                got = as_record(Reader(data).read())
            except FormatError as e:
                failures.append(f"sample {n} ({sample['class']}): independent reader refused our file: {e}")
                continue
            if not same(sample, got):
                failures.append(f"sample {n}: our file reads as {got}, wrote {sample}")
            if all(k in ("bool", "int", "float") for _, k in RECORDS[sample["class"]]):
                theirs = Writer(library="tovelKit, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null").write(sample)
                if theirs != data:
                    failures.append(f"sample {n}: our bytes differ from the independent writer's")

        # Their writer in every form, our reader.
        for form, options in WRITER_FORMS.items():
            for n, sample in enumerate(SAMPLES):
                path = os.path.join(tmp, f"theirs{n}.data")
                with open(path, "wb") as out:
                    out.write(Writer(**options).write(sample))
                assert same(sample, as_record(Reader(open(path, "rb").read()).read())), "writer self-check"
                run = subprocess.run([savetool, "dump", path], capture_output=True)
                if run.returncode != 0:
                    failures.append(f"[{form}] sample {n}: savetool dump failed: {run.stderr.decode().strip()}")
                    continue
                got = json.loads(run.stdout)
                if not same(sample, got):
                    failures.append(f"[{form}] sample {n}: reads as {got}, written {sample}")

        # A cut file is refused with exit code 3 and one line.
        whole = Writer().write(SAMPLES[4])
        for cut in (1, len(whole) // 2, len(whole) - 1):
            path = os.path.join(tmp, "cut.data")
            with open(path, "wb") as out:
                out.write(whole[:cut])
            run = subprocess.run([savetool, "dump", path], capture_output=True)
            if run.returncode != 3 or not run.stderr.strip() or run.stderr.decode().strip().count("\n"):
                failures.append(f"cut at {cut}: exit {run.returncode}, stderr {run.stderr!r}")

    for f in failures:
        print("FAIL:", f)
    print("interop:", "failed" if failures else "ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
