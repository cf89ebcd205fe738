#!/usr/bin/env python3
"""The catalogue generator turns every inconsistency of l10n/ into a build error."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.environ.get("TALVORIN_SOURCE_DIR",
                      os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "generate_catalogue.py")
SOURCE = os.path.join(ROOT, "l10n")


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def dump(path, data):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=2)


def edit(name, change):
    """A mutation of one source file: change(data) edits it in place."""
    def apply(folder):
        path = os.path.join(folder, name)
        data = load(path)
        change(data)
        dump(path, data)
    return apply


def set_text(key, text):
    return lambda data: data.__setitem__(key, text)


def declared(key, field, value):
    def change(data):
        entry = next(e for e in data["keys"] if e["key"] == key)
        if value is None:
            entry.pop(field, None)
        else:
            entry[field] = value
    return change


def swap_first_two(data):
    items = list(data.items())
    items[0], items[1] = items[1], items[0]
    data.clear()
    data.update(items)


def write_raw(name, text):
    def apply(folder):
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)
    return apply


def remove(name):
    return lambda folder: os.remove(os.path.join(folder, name))


class GeneratorTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="l10n-test-")
        self.source = os.path.join(self.tmp, "l10n")
        self.output = os.path.join(self.tmp, "out")
        shutil.copytree(SOURCE, self.source)

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def run_generator(self):
        return subprocess.run([sys.executable, SCRIPT, "--source", self.source,
                               "--output", self.output], capture_output=True, text=True)

    def test_faults_are_build_errors(self):
        cases = [
            ("missing key", edit("ko.json", lambda d: d.pop("cancel")),
             "ko.json: missing key \"cancel\""),
            ("unknown key", edit("ja.json", set_text("cancelButton", "x")),
             "unknown key \"cancelButton\""),
            ("missing language", remove("zh_Hant.json"), "zh_Hant.json: missing file"),
            ("undeclared language", write_raw("fr.json", "{}"), "not declared in catalogue.json: fr.json"),
            ("renamed placeholder", edit("zh.json", set_text("itemsReadyCount", "{total} 道菜品中 {n} 道已就绪")),
             "unknown placeholder {n}"),
            ("dropped placeholder", edit("ko.json", set_text("itemsReadyCount", "총 {total}개 준비됨")),
             "placeholder {ready} appears 0 times"),
            ("doubled placeholder", edit("en.json", set_text("orderNumber", "Order #{orderId} {orderId}")),
             "placeholder {orderId} appears 2 times"),
            ("unused argument filled", edit("ja.json", set_text("totalWithColon", "合計: {value}")),
             "argument {value} is declared unused"),
            ("stray brace", edit("en.json", set_text("cartTotal", "Total: ¥{total")),
             "a brace that is not a placeholder"),
            ("placeholder in a plain text", edit("en.json", set_text("cancel", "Cancel {x}")),
             "a plain text carries no placeholder"),
            ("blank text", edit("zh_Hant.json", set_text("paid", "  ")), "\"paid\": the text is blank"),
            ("text of the wrong kind", edit("ja.json", set_text("paid", 1)), "\"paid\": the text is blank"),
            ("label after the argument", edit("ja.json", set_text("orderedAt", "{time} 注文日時")),
             "the label must come before the first \":\""),
            ("shared store text differs", edit("ko.json", set_text("storePhone", "02-000-0000")),
             "\"storePhone\" has one value in every language"),
            ("keys out of order", edit("en.json", swap_first_two), "out of the order of catalogue.json"),
            ("duplicate key", write_raw("en.json", "{\"cancel\": \"Cancel\", \"cancel\": \"Cancel\"}"),
             "duplicate entry \"cancel\""),
            ("keyword without a C++ name", edit("catalogue.json", declared("delete", "cpp", None)),
             "\"delete\": is a C++ keyword"),
            ("two keys, one C++ name", edit("catalogue.json", declared("cancel", "cpp", "close")),
             "C++ name \"close\" is used twice"),
            ("template without arguments", edit("catalogue.json", declared("cartTotal", "args", [])),
             "one to three arguments"),
            ("unknown argument type", edit("catalogue.json",
                                           declared("cartTotal", "args", [{"name": "total", "type": "money"}])),
             "argument type \"money\""),
            ("base language declared later", edit("catalogue.json",
                                                  lambda d: d["languages"][0].__setitem__("base", "zh")),
             "must be a language declared before it"),
        ]
        for what, mutate, message in cases:
            with self.subTest(what):
                shutil.rmtree(self.source)
                shutil.copytree(SOURCE, self.source)
                mutate(self.source)
                result = self.run_generator()
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertIn("message catalogue: error:", result.stderr)

    def test_sources_generate_and_unchanged_output_is_left_alone(self):
        result = self.run_generator()
        self.assertEqual(result.returncode, 0, result.stderr)
        files = sorted(os.listdir(self.output))
        self.assertIn("app_localizations_zh_hant.h", files)
        stamps = {f: os.stat(os.path.join(self.output, f)).st_mtime_ns for f in files}

        result = self.run_generator()
        self.assertEqual(result.returncode, 0, result.stderr)
        for f in files:
            self.assertEqual(os.stat(os.path.join(self.output, f)).st_mtime_ns, stamps[f], f)

    def test_traditional_chinese_replaces_only_what_differs(self):
        zh = load(os.path.join(self.source, "zh.json"))
        hant = load(os.path.join(self.source, "zh_Hant.json"))
        self.assertEqual(zh["paid"], hant["paid"])
        self.assertNotEqual(zh["takeaway"], hant["takeaway"])
        self.assertEqual(self.run_generator().returncode, 0)
        with open(os.path.join(self.output, "app_localizations_zh_hant.h"), encoding="utf-8") as f:
            header = f.read()
        self.assertIn("public AppLocalizationsZh", header)
        self.assertNotIn(" paid() const override", header)
        self.assertIn(" takeaway() const override", header)


if __name__ == "__main__":
    unittest.main()
