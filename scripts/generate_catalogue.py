#!/usr/bin/env python3
"""Generates the C++ message catalogue from the sources in l10n/.

    generate_catalogue.py --source <l10n dir> --output <dir>

l10n/catalogue.json declares the languages and the keys (their kind, template
arguments and C++ names); l10n/<language>.json holds every key's text in one
language, in the order of catalogue.json. Every inconsistency is reported and
fails the build: a missing or unknown key, a missing or undeclared language
file, a template whose placeholders differ from its declared arguments, a
blank text. Files whose contents did not change are left untouched, so an
edit to one language recompiles only that language.
"""

import argparse
import json
import os
import re
import sys

CPP_KEYWORDS = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break",
    "case", "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept",
    "const", "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await",
    "co_return", "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast",
    "else", "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto",
    "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
    "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register",
    "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static",
    "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local",
    "throw", "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using",
    "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq",
    # Qt's keyword macros (the app builds with QT_NO_KEYWORDS, its users may not)
    "emit", "signals", "slots", "foreach", "forever",
}

# Members of AppLocalizations that are not catalogue keys.
RESERVED_MEMBERS = {
    "of", "isSupported", "languageTag", "textEntries", "templateKeys", "setStoreTexts",
    "storeTexts", "configuredStoreText", "bareLabel", "orderNumberBareLabel",
    "orderedAtBareLabel", "operatorBareLabel", "totalWithColonBareLabel",
}

ARG_TYPES = {"int": "int", "text": "const QString&", "any": "const QString&"}
STORE_KINDS = {"perLanguage", "shared"}
BARE_SEPARATORS = {":", "#"}
IDENT = re.compile(r"^[a-z][A-Za-z0-9]*$")
PLACEHOLDER = re.compile(r"\{([A-Za-z][A-Za-z0-9]*)\}")


class CatalogueError(Exception):
    pass


def _no_duplicates(pairs):
    seen = {}
    for k, v in pairs:
        if k in seen:
            raise CatalogueError(f"duplicate entry \"{k}\"")
        seen[k] = v
    return seen


def _load_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f, object_pairs_hook=_no_duplicates)
    except FileNotFoundError:
        raise CatalogueError(f"{path}: missing file")
    except (json.JSONDecodeError, CatalogueError) as e:
        raise CatalogueError(f"{path}: {e}")


# --- the declaration of languages and keys ---------------------------------------------------

def load_declaration(source):
    path = os.path.join(source, "catalogue.json")
    decl = _load_json(path)
    errors = []
    if not isinstance(decl, dict) or set(decl) != {"languages", "keys"}:
        raise CatalogueError(f"{path}: expected an object with \"languages\" and \"keys\"")

    languages = []
    tags = set()
    for i, lang in enumerate(decl["languages"]):
        where = f"{path}: language {i + 1}"
        if not isinstance(lang, dict) or not {"tag", "file", "class"} <= set(lang) or \
                not set(lang) <= {"tag", "file", "class", "base"}:
            raise CatalogueError(f"{where}: needs \"tag\", \"file\", \"class\" and may have \"base\"")
        if lang["tag"] in tags:
            errors.append(f"{where}: language \"{lang['tag']}\" declared twice")
        if "base" in lang and lang["base"] not in tags:
            errors.append(f"{where}: base \"{lang['base']}\" must be a language declared before it")
        if not re.match(r"^AppLocalizations[A-Z][A-Za-z]*$", lang["class"]):
            errors.append(f"{where}: class name \"{lang['class']}\" is not AppLocalizations<Name>")
        if not re.match(r"^[a-z]{2}(_[A-Z][a-z]{3})?\.json$", lang["file"]):
            errors.append(f"{where}: file name \"{lang['file']}\" is not <language>[_<Script>].json")
        tags.add(lang["tag"])
        languages.append(lang)
    if not languages:
        errors.append(f"{path}: no language declared")

    keys = []
    names = set()
    cpp_names = set()
    for i, entry in enumerate(decl["keys"]):
        where = f"{path}: key {i + 1}"
        if not isinstance(entry, dict) or "key" not in entry:
            raise CatalogueError(f"{where}: every entry needs a \"key\"")
        name = entry["key"]
        where = f"{path}: key \"{name}\""
        unknown = set(entry) - {"key", "cpp", "args", "store", "bareLabel"}
        if unknown:
            errors.append(f"{where}: unknown field(s) {sorted(unknown)}")
        if not isinstance(name, str) or not IDENT.match(name):
            errors.append(f"{where}: keys are lowerCamelCase names")
            continue
        if name in names:
            errors.append(f"{where}: declared twice")
        names.add(name)
        cpp = entry.get("cpp", name)
        if name in CPP_KEYWORDS and "cpp" not in entry:
            errors.append(f"{where}: is a C++ keyword; give it a \"cpp\" name")
        if not IDENT.match(cpp) or cpp in CPP_KEYWORDS:
            errors.append(f"{where}: C++ name \"{cpp}\" is not a usable identifier")
        if cpp in RESERVED_MEMBERS:
            errors.append(f"{where}: C++ name \"{cpp}\" is taken by the catalogue itself")
        if cpp in cpp_names:
            errors.append(f"{where}: C++ name \"{cpp}\" is used twice")
        cpp_names.add(cpp)

        args = entry.get("args")
        if args is not None:
            if not isinstance(args, list) or not 1 <= len(args) <= 3:
                errors.append(f"{where}: a template takes one to three arguments")
                args = []
            arg_names = set()
            for a in args:
                if not isinstance(a, dict) or not {"name", "type"} <= set(a) or \
                        not set(a) <= {"name", "type", "unused"}:
                    errors.append(f"{where}: an argument needs \"name\" and \"type\"")
                    continue
                if a["type"] not in ARG_TYPES:
                    errors.append(f"{where}: argument type \"{a['type']}\" is not one of "
                                  f"{sorted(ARG_TYPES)}")
                if not IDENT.match(a["name"]) or a["name"] in CPP_KEYWORDS:
                    errors.append(f"{where}: argument name \"{a['name']}\" is not usable")
                if a["name"] in arg_names:
                    errors.append(f"{where}: argument \"{a['name']}\" declared twice")
                arg_names.add(a["name"])
        store = entry.get("store")
        if store is not None and store not in STORE_KINDS:
            errors.append(f"{where}: \"store\" is one of {sorted(STORE_KINDS)}")
        if store is not None and args is not None:
            errors.append(f"{where}: a configured store text takes no arguments")
        sep = entry.get("bareLabel")
        if sep is not None and (sep not in BARE_SEPARATORS or args is None):
            errors.append(f"{where}: \"bareLabel\" is \":\" or \"#\" on a template")
        keys.append({"key": name, "cpp": cpp, "args": args, "store": store, "bareLabel": sep})

    if errors:
        raise CatalogueError("\n".join(errors))
    return languages, keys


# --- texts of one language -------------------------------------------------------------------

def parse_template(text):
    """Splits a template text into literal pieces and ("arg", name) pieces."""
    pieces = []
    pos = 0
    for m in PLACEHOLDER.finditer(text):
        if m.start() > pos:
            pieces.append(("lit", text[pos:m.start()]))
        pieces.append(("arg", m.group(1)))
        pos = m.end()
    if pos < len(text):
        pieces.append(("lit", text[pos:]))
    for kind, value in pieces:
        if kind == "lit" and ("{" in value or "}" in value):
            raise CatalogueError("a brace that is not a placeholder {name}")
    return pieces


def check_language(source, lang, keys):
    path = os.path.join(source, lang["file"])
    texts = _load_json(path)
    if not isinstance(texts, dict):
        raise CatalogueError(f"{path}: expected an object of key: text")
    errors = []
    declared = [k["key"] for k in keys]
    missing = [k for k in declared if k not in texts]
    unknown = [k for k in texts if k not in set(declared)]
    for k in missing:
        errors.append(f"{path}: missing key \"{k}\"")
    for k in unknown:
        errors.append(f"{path}: unknown key \"{k}\" (not declared in catalogue.json)")
    if not missing and not unknown and list(texts) != declared:
        first = next(i for i, (a, b) in enumerate(zip(texts, declared)) if a != b)
        errors.append(f"{path}: keys are out of the order of catalogue.json from \"{list(texts)[first]}\""
                      f" on (expected \"{declared[first]}\"); keep the files side by side")

    parsed = {}
    for k in keys:
        name = k["key"]
        if name not in texts:
            continue
        text = texts[name]
        where = f"{path}: \"{name}\""
        if not isinstance(text, str) or not text.strip():
            errors.append(f"{where}: the text is blank")
            continue
        if k["args"] is None:
            if "{" in text or "}" in text:
                errors.append(f"{where}: a plain text carries no placeholder or brace")
            parsed[name] = [("lit", text)]
            continue
        try:
            pieces = parse_template(text)
        except CatalogueError as e:
            errors.append(f"{where}: {e}")
            continue
        used = [v for kind, v in pieces if kind == "arg"]
        for a in k["args"]:
            count = used.count(a["name"])
            if a.get("unused"):
                if count:
                    errors.append(f"{where}: argument {{{a['name']}}} is declared unused")
            elif count != 1:
                errors.append(f"{where}: placeholder {{{a['name']}}} appears {count} times, "
                              f"expected once")
        for u in sorted(set(used) - {a["name"] for a in k["args"]}):
            errors.append(f"{where}: unknown placeholder {{{u}}}")
        sep = k["bareLabel"]
        if sep is not None:
            head = pieces[0][1] if pieces and pieces[0][0] == "lit" else ""
            if sep not in head or not head.split(sep, 1)[0].strip():
                errors.append(f"{where}: the label must come before the first \"{sep}\", "
                              f"ahead of every argument")
        parsed[name] = pieces
    if errors:
        raise CatalogueError("\n".join(errors))
    return parsed


def check_shared_store_texts(languages, keys, parsed):
    errors = []
    for k in keys:
        if k["store"] != "shared":
            continue
        values = {lang["tag"]: parsed[lang["tag"]][k["key"]][0][1] for lang in languages}
        if len(set(values.values())) > 1:
            errors.append(f"\"{k['key']}\" has one value in every language, got {values}")
    if errors:
        raise CatalogueError("\n".join(errors))


def check_no_stray_files(source, languages):
    declared = {"catalogue.json"} | {lang["file"] for lang in languages}
    stray = sorted(f for f in os.listdir(source) if f.endswith(".json") and f not in declared)
    if stray:
        raise CatalogueError(f"{source}: language file(s) not declared in catalogue.json: "
                             + ", ".join(stray))


# --- C++ output ------------------------------------------------------------------------------

def cpp_literal(text):
    out = []
    for ch in text:
        c = ord(ch)
        if ch == "\\":
            out.append("\\\\")
        elif ch == "\"":
            out.append("\\\"")
        elif ch == "\n":
            out.append("\\n")
        elif 0x20 <= c < 0x7F:
            out.append(ch)
        elif c <= 0xFFFF:
            out.append(f"\\u{c:04X}")
        else:
            out.append(f"\\U{c:08X}")
    return "QStringLiteral(\"" + "".join(out) + "\")"


def comment_text(text):
    return text.replace("\n", "\\n").replace("*/", "* /")


def signature(k, with_names=True):
    if k["args"] is None:
        return f"{k['cpp']}()"
    params = []
    for a in k["args"]:
        t = ARG_TYPES[a["type"]]
        if not with_names or a.get("unused"):
            params.append(f"{t} /*{a['name']}*/")
        else:
            params.append(f"{t} {a['name']}")
    return f"{k['cpp']}({', '.join(params)})"


def expression(k, pieces):
    if k["store"] is not None:
        return f"configuredStoreText(StoreTextKey::{k['key']}, {cpp_literal(pieces[0][1])})"
    types = {a["name"]: a["type"] for a in (k["args"] or [])}
    parts = []
    for kind, value in pieces:
        if kind == "lit":
            parts.append(cpp_literal(value))
        elif types[value] == "int":
            parts.append(f"QString::number({value})")
        else:
            parts.append(value)
    if len(parts) == 1 and pieces[0][0] == "arg" and types[pieces[0][1]] != "int":
        return f"QString({parts[0]})"
    return " + ".join(parts)


BANNER = "// Generated by scripts/generate_catalogue.py from l10n/{src}. Do not edit: edit l10n/.\n"


def file_stem(lang):
    return "app_localizations_" + lang["tag"].lower().replace("-", "_")


def members_inc(keys, english):
    lines = [BANNER.format(src="catalogue.json"),
             "// Included inside the body of class AppLocalizations: one member per key.\n"]
    for k in keys:
        text = "".join(v if kind == "lit" else "{" + v + "}" for kind, v in english[k["key"]])
        note = " (configured store text)" if k["store"] else ""
        key_note = f" [key \"{k['key']}\"]" if k["cpp"] != k["key"] else ""
        lines.append(f"/// \"{comment_text(text)}\"{note}{key_note}\n")
        lines.append(f"virtual QString {signature(k)} const = 0;\n")
    return "".join(lines)


def class_header(lang, base_class, keys_here):
    final = "" if lang.get("has_children") else " final"
    out = [BANNER.format(src=lang["file"]), "#pragma once\n\n"]
    if lang.get("base"):
        out.append(f"#include \"generated/{lang['base_stem']}.h\"\n")
    else:
        out.append("#include \"generated/app_localizations.h\"\n")
    out.append("\nnamespace talvorin {\n\n")
    out.append(f"/// The catalogue in \"{lang['tag']}\".")
    if lang.get("base"):
        out.append(f" Returns the texts of {base_class} wherever both write a key alike.")
    out.append("\n")
    out.append(f"class {lang['class']}{final} : public {base_class} {{\npublic:\n")
    out.append("    QString languageTag() const override;\n")
    for k in keys_here:
        out.append(f"    QString {signature(k)} const override;\n")
    out.append("};\n\n} // namespace talvorin\n")
    return "".join(out)


def class_source(lang, keys_here, parsed):
    out = [BANNER.format(src=lang["file"]),
           f"#include \"generated/{file_stem(lang)}.h\"\n\nnamespace talvorin {{\n\n"]
    cls = lang["class"]
    out.append(f"QString {cls}::languageTag() const {{\n    return {cpp_literal(lang['tag'])};\n}}\n")
    for k in keys_here:
        out.append(f"\nQString {cls}::{signature(k)} const {{\n"
                   f"    return {expression(k, parsed[k['key']])};\n}}\n")
    out.append("\n} // namespace talvorin\n")
    return "".join(out)


def keys_source(keys, languages):
    out = [BANNER.format(src="catalogue.json"),
           "#include \"generated/app_localizations.h\"\n\n#include <array>\n\n"
           "namespace talvorin {\n\n"]
    texts = [k for k in keys if k["args"] is None]
    templates = [k for k in keys if k["args"] is not None]
    out.append(f"std::span<const AppLocalizations::TextEntry> AppLocalizations::textEntries() {{\n"
               f"    static constexpr std::array<TextEntry, {len(texts)}> entries{{{{\n")
    for k in texts:
        out.append(f"        {{\"{k['key']}\", &AppLocalizations::{k['cpp']}}},\n")
    out.append("    }};\n    return entries;\n}\n\n")
    out.append(f"std::span<const char* const> AppLocalizations::templateKeys() {{\n"
               f"    static constexpr std::array<const char*, {len(templates)}> keys{{{{\n")
    for k in templates:
        out.append(f"        \"{k['key']}\",\n")
    out.append("    }};\n    return keys;\n}\n\n} // namespace talvorin\n")
    return "".join(out)


def write_if_changed(path, content):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == content:
                return
    except FileNotFoundError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write(content)
    os.replace(tmp, path)


def generate(source, output):
    languages, keys = load_declaration(source)
    check_no_stray_files(source, languages)
    parsed = {}
    errors = []
    for lang in languages:
        try:
            parsed[lang["tag"]] = check_language(source, lang, keys)
        except CatalogueError as e:
            errors.append(str(e))
    if errors:
        raise CatalogueError("\n".join(errors))
    check_shared_store_texts(languages, keys, parsed)

    by_tag = {lang["tag"]: lang for lang in languages}
    for lang in languages:
        if lang.get("base"):
            by_tag[lang["base"]]["has_children"] = True
            lang["base_stem"] = file_stem(by_tag[lang["base"]])

    files = {"app_localizations_members.inc": members_inc(keys, parsed[languages[0]["tag"]]),
             "app_localizations_keys.cpp": keys_source(keys, languages)}
    for lang in languages:
        mine = parsed[lang["tag"]]
        if lang.get("base"):
            base = parsed[lang["base"]]
            base_class = by_tag[lang["base"]]["class"]
            # Only what reads differently from the base; the rest is inherited.
            keys_here = [k for k in keys if mine[k["key"]] != base[k["key"]]]
        else:
            base_class = "AppLocalizations"
            keys_here = keys
        stem = file_stem(lang)
        files[stem + ".h"] = class_header(lang, base_class, keys_here)
        files[stem + ".cpp"] = class_source(lang, keys_here, mine)

    os.makedirs(output, exist_ok=True)
    for name, content in files.items():
        write_if_changed(os.path.join(output, name), content)
    return sorted(files)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True, help="the l10n folder")
    parser.add_argument("--output", required=True, help="folder for the generated C++")
    parser.add_argument("--list", action="store_true", help="print the generated file names")
    args = parser.parse_args()
    try:
        files = generate(args.source, args.output)
    except CatalogueError as e:
        for line in str(e).splitlines():
            print(f"message catalogue: error: {line}", file=sys.stderr)
        return 1
    if args.list:
        print("\n".join(files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
