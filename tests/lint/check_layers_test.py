#!/usr/bin/env python3
"""The layer check finds every kind of break in a small fake app folder, lets
through what the rules allow, and keeps its allow list exact."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


# Headers the fake files include; each is clean.
HEADERS = {
    "app_scope.h": "#pragma once\n",
    "models/order.h": "#pragma once\n",
    "platform/date_time.h": "#pragma once\n",
    "platform/ui/theme.h": "#pragma once\n",
    "services/socket_service.h": "#pragma once\n",
    "widgets/receipt_widget.h": "#pragma once\n",
    "widgets/chip.h": "#pragma once\n",
    "screens/customer/customer_screen.h": "#pragma once\n",
    "screens/customer/menu_page.h": "#pragma once\n",
    "screens/kitchen/kitchen_screen.h": "#pragma once\n",
    "screens/kitchen/kitchen_bars.h": "#pragma once\n",
}

# (what the case shows, the file, its text, the (rule, detail) findings)
CASES = [
    ("a service that includes a widget", "services/print_router.cpp",
     '#include "widgets/chip.h"\n', [("service-includes-ui", "widgets/chip.h")]),
    ("a service that includes a screen", "services/order_notes.h",
     '#include "screens/customer/customer_screen.h"\n',
     [("service-includes-ui", "screens/customer/customer_screen.h")]),
    ("a service that includes the kit", "services/alerts.cpp",
     '#include "platform/ui/theme.h"\n', [("service-includes-ui", "platform/ui/theme.h")]),
    ("the printer's off-screen receipt render is the one exception",
     "services/printing_handler_linux.cpp", '#include "widgets/receipt_widget.h"\n', []),
    ("the exception is for that file only", "services/printing_handler_win.cpp",
     '#include "widgets/receipt_widget.h"\n',
     [("service-includes-ui", "widgets/receipt_widget.h")]),
    ("a widget that includes a screen", "widgets/banner.cpp",
     '#include "screens/kitchen/kitchen_screen.h"\n',
     [("widget-includes-screen", "screens/kitchen/kitchen_screen.h")]),
    ("a station that includes another station", "screens/kitchen/kitchen_cards.cpp",
     '#include "screens/customer/menu_page.h"\n',
     [("station-includes-station", "screens/customer/menu_page.h")]),
    ("a station's own file, included from beside it", "screens/kitchen/kitchen_view.cpp",
     '#include "kitchen_bars.h"\n#include "screens/kitchen/kitchen_screen.h"\n'
     '#include "widgets/chip.h"\n#include "services/socket_service.h"\n', []),
    ("the navigator at the top of screens/ includes several stations",
     "screens/station_navigator.cpp",
     '#include "screens/customer/customer_screen.h"\n'
     '#include "screens/kitchen/kitchen_screen.h"\n', []),
    ("a model that includes a service", "models/order_rules.cpp",
     '#include "services/socket_service.h"\n',
     [("model-includes-above", "services/socket_service.h")]),
    ("a model that includes the composition root", "models/menu.h",
     '#include "app_scope.h"\n', [("model-includes-above", "app_scope.h")]),
    ("a model that includes the kit", "models/colours.h",
     '#include "platform/ui/theme.h"\n', [("model-includes-above", "platform/ui/theme.h")]),
    ("a model over the platform", "models/order_item.cpp",
     '#include "models/order.h"\n#include "platform/date_time.h"\n', []),
    ("a platform adapter that includes a model", "platform/clock.cpp",
     '#include "models/order.h"\n', [("platform-includes-above", "models/order.h")]),
    ("the kit that includes a widget", "platform/ui/dialog.cpp",
     '#include "widgets/chip.h"\n', [("platform-includes-above", "widgets/chip.h")]),
    ("the kit over the platform", "platform/ui/snack.cpp",
     '#include "platform/date_time.h"\n#include "platform/ui/theme.h"\n', []),
    ("an app header in angle brackets", "services/printer_list.cpp",
     '#include <widgets/chip.h>\n', [("service-includes-ui", "widgets/chip.h")]),
    ("outside headers, quoted or not, are no layer", "models/order_json.cpp",
     '#include <QString>\n#include "nlohmann/json.hpp"\n#include "moc_order_json.cpp"\n'
     '#include <memory>\n', []),
    ("a commented-out include", "widgets/old.cpp",
     '// #include "screens/customer/customer_screen.h"\n'
     '/* #include "screens/kitchen/kitchen_screen.h"\n */\n', []),
    ("a style sheet in a screen", "screens/customer/notes.cpp",
     'void f(QLabel* l) { l->setStyleSheet(QString()); }\n', [("style-sheet", None)]),
    ("style sheets and colours in the kit", "platform/ui/kit_button.cpp",
     'void f(QWidget* w) { w->setStyleSheet("color: #FF0000;"); QColor c(0xFF2196F3);'
     ' QColor d = Qt::white; }\n', []),
    ("a hex colour in a string", "widgets/badge.cpp",
     'auto css = QStringLiteral("QLabel { background: #E3F2FD; }");\n',
     [("colour-literal", None)]),
    ("a short hex colour after a style property", "widgets/note.cpp",
     'auto css = "color: #000; border: 1px solid #ccc";\n',
     [("colour-literal", None), ("colour-literal", None)]),
    ("a colour from numbers", "screens/kitchen/kitchen_clock.cpp",
     'const QColor kInk(0x21, 0x21, 0x21);\nauto shade = QColor(0, 0, 0, 140);\n'
     'auto tint = QColor{0xFFFFF3E0};\n',
     [("colour-literal", None)] * 3),
    ("a colour constant and colours from values", "widgets/meter.cpp",
     'constexpr QRgb kRed = 0xFFF44336;\nauto a = QColor::fromRgba(0x59D32F2F);\n'
     'auto b = qRgb(255, 0, 0);\nauto c = QColor("red");\nauto d = QColor(QStringLiteral("#fff"));\n',
     [("colour-literal", None)] * 6),
    ("a global colour", "screens/customer/cart_row.cpp",
     'p.setPen(Qt::white); p.fillRect(r, Qt::black);\n', [("colour-literal", None)] * 2),
    ("no colour: palette roles, values passed on, transparency, numbers in texts",
     "screens/customer/clean.cpp",
     '// Ink is #212121 on the card (a comment).\n'
     'QColor ink(const Theme& t) { return QColor(t.colors().onSurface); }\n'
     'QColor mix(QColor a, int r) { return QColor(r, a.green(), a.blue()); }\n'
     'void g(QPixmap& p) { p.fill(Qt::transparent); }\n'
     'auto label = QStringLiteral("#101 Gyoza");\nauto table = tr("#%1 table");\n'
     'auto gray = qRgba(l, l, l, qAlpha(c)); int n = 1\'000\'000;\n'
     'auto html = "&#123;"; auto ok = QStringLiteral("QLabel#order_history_message");\n', []),
]


class CheckLayersTest(unittest.TestCase):
    def findings(self, path, text):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {**HEADERS, path: text})
            found = check_layers.scan_tree(root)
        self.assertFalse([f for f in found if f[0] in HEADERS], "the headers are clean")
        return [(rule, detail) for file, rule, detail, _ in found if file == path]

    def test_each_rule(self):
        for name, path, text, expected in CASES:
            with self.subTest(name):
                self.assertEqual(sorted(self.findings(path, text), key=str),
                                 sorted(expected, key=str))

    def test_a_finding_names_its_line(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {**HEADERS, "widgets/a.cpp":
                              '#include "widgets/chip.h"\n\n/* x\n y */\n'
                              '#include "screens/customer/menu_page.h"\n'
                              'const char* s = R"(a\nb)";\np.setPen(Qt::red);\n'})
            found = check_layers.scan_tree(root)
        self.assertEqual([(rule, line) for _, rule, _, line in found],
                         [("widget-includes-screen", 5), ("colour-literal", 8)])


class AllowListTest(unittest.TestCase):
    TREE = {
        **HEADERS,
        "services/print_router.cpp": '#include "widgets/chip.h"\n',
        "widgets/badge.cpp": 'void f(QLabel* l) {\n  l->setStyleSheet("color: #FFFFFF");\n'
                             '  l->setStyleSheet("color: #000000");\n}\n',
    }

    def run_check(self, allow_text, tree=None):
        with tempfile.TemporaryDirectory() as root:
            app = os.path.join(root, "app")
            write_tree(app, tree or self.TREE)
            allow = os.path.join(root, "allow.txt")
            with open(allow, "w", encoding="utf-8") as f:
                f.write(allow_text)
            err = io.StringIO()
            with contextlib.redirect_stderr(err), contextlib.redirect_stdout(io.StringIO()):
                status = check_layers.main(["--root", app, "--allow", allow])
            return status, err.getvalue()

    EXACT = ("# known breaks\n"
             "services/print_router.cpp includes widgets/chip.h\n"
             "widgets/badge.cpp style-sheet 2  # two labels\n"
             "widgets/badge.cpp colour-literal 2\n")

    def test_an_exact_list_passes(self):
        self.assertEqual(self.run_check(self.EXACT), (0, ""))

    def test_breaks_outside_the_list_fail(self):
        cases = [
            ("no list", "", ["includes widgets/chip.h", "style-sheet: 2 found (lines 2, 3)",
                             "colour-literal: 2 found"]),
            ("a count below what is found", self.EXACT.replace("style-sheet 2", "style-sheet 1"),
             ["widgets/badge.cpp: style-sheet: 2 found (lines 2, 3), 1 allowed"]),
        ]
        for name, allow, messages in cases:
            with self.subTest(name):
                status, err = self.run_check(allow)
                self.assertEqual(status, 1)
                for message in messages:
                    self.assertIn(message, err)

    def test_a_stale_line_fails(self):
        cases = [
            ("an include that is gone", self.EXACT + "widgets/badge.cpp includes screens/x.h\n",
             "allow.txt:5: stale: app/widgets/badge.cpp no longer includes screens/x.h"),
            ("a count above what is found", self.EXACT.replace("colour-literal 2",
                                                               "colour-literal 3"),
             "allow.txt:4: stale: app/widgets/badge.cpp now has 2 colour-literal, "
             "lower the count to 2"),
            ("a file that has no break left", self.EXACT + "widgets/chip.h style-sheet 1\n",
             "lower the count to 0 (remove the line)"),
        ]
        for name, allow, message in cases:
            with self.subTest(name):
                status, err = self.run_check(allow)
                self.assertEqual(status, 1)
                self.assertIn(message, err)

    def test_a_broken_list_stops_the_check(self):
        for allow in ("widgets/badge.cpp style-sheet\n", "widgets/badge.cpp style-sheet two\n",
                      "widgets/badge.cpp style-sheet 0\n", "widgets/badge.cpp colours 2\n"):
            with self.subTest(allow):
                status, err = self.run_check(allow)
                self.assertEqual(status, 2)
                self.assertIn("cannot read the allow list", err)

    def test_a_missing_app_folder_stops_the_check(self):
        err = io.StringIO()
        with contextlib.redirect_stderr(err):
            status = check_layers.main(["--root", "/nonexistent/app", "--allow", ""])
        self.assertEqual(status, 2)
        self.assertIn("no app folder", err.getvalue())


if __name__ == "__main__":
    unittest.main()
