#!/usr/bin/env python3
"""The gazetteer generator on a small source written out here: the lines of each town,
the rule that keeps junk exonyms out, the population order and the line format. When the
system has the GeoNames source, the committed data/towns2.nec must be its output."""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import make_towns as gen  # noqa: E402


def row(geoname_id, name, ascii_name, alternates, lat, lon, population, feature="PPLA"):
    fields = [str(geoname_id), name, ascii_name, ",".join(alternates), lat, lon, "P", feature,
              "XX", "", "", "", "", "", str(population), "", "", "Europe/Nowhere", "2020-01-01"]
    return "\t".join(fields) + "\n"


SOURCE = "".join([
    row(1, "Köln", "Koeln", ["CGN", "Cologna", "Cologne", "Colonia", "ke long", "Keulen",
                             "Lungsod ng Cologne", "Kolín nad Rýnem", "Köln"],
        "50.93333", "6.95", 963395),
    row(2, "Cologno Monzese", "Cologno Monzese", [], "45.53", "9.28", 47000),
    row(3, "Napoli", "Napoli", ["NAP", "Naples", "Napels", "Neapel", "Nápoles"],
        "40.85631", "14.24641", 959470),
    row(4, "Naples", "Naples", [], "26.14234", "-81.79596", 20000),
    # A town of its own name, big enough to keep its six characters from an exonym.
    row(5, "Napelsburg", "Napelsburg", [], "35.0", "25.0", 150000),
    # Too small for exonyms: its alternates are not written.
    row(6, "Genève", "Geneve", ["Geneva", "Genf"], "46.20222", "6.14569", 90000),
    row(7, "Zürich", "Zurich", ["Zuerich", "Zürich"], "47.36667", "8.55", 341730),
    row(8, "Somewhere", "Somewhere", [], "10.0", "10.0", 500000, feature="PPLX"),
    row(9, "Łódź", "Lodz", ["Lodsch"], "51.75", "19.46667", 768755),
])


def generate(source_text):
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "cities.txt")
        with open(source, "w", encoding="utf-8") as f:
            f.write(source_text)
        return gen.gazetteer_lines(gen.read_towns(source))


class Generator(unittest.TestCase):
    def test_lines_of_each_town_in_population_order(self):
        lines = generate(SOURCE)
        # Köln 963,395; Napoli 959,470; Łódź 768,755; Zürich 341,730; Napelsburg 150,000;
        # Genève 90,000; Cologno Monzese 47,000; Naples 20,000. Coordinates rounded to
        # whole minutes: 50.93333 N = 50°56', 6.95 E = 6°57'.
        self.assertEqual(lines, [
            "KOELN           50N56 006E57",
            "KÖLN            50N56 006E57",
            "COLOGN          50N56 006E57",  # Cologna and Cologne: their common part
            "COLONIA         50N56 006E57",
            "KEULEN          50N56 006E57",
            "NAPOLI          40N51 014E15",
            "NAPLES          40N51 014E15",  # not NAPELS: Napelsburg keeps its characters
            "NEAPEL          40N51 014E15",
            "NáPOLES         40N51 014E15",  # á has no capital in code page 437
            "LODZ            51N45 019E28",
            "LODSCH          51N45 019E28",
            "ZURICH          47N22 008E33",
            "ZÜRICH          47N22 008E33",
            "ZUERICH         47N22 008E33",
            "NAPELSBURG      35N00 025E00",
            "GENEVE          46N12 006E09",
            "GENèVE          46N12 006E09",
            "COLOGNO MONZESE 45N32 009E17",
            "NAPLES          26N09 081W48",
        ])

    def test_the_junk_rule(self):
        cases = {"Cologne": True, "Kyiv": True, "München": True, "Baden-Baden": True,
                 "CGN": False, "ke long": False, "Lungsod ng Cologne": False,
                 "Kolín nad Rýnem": False, "Łódź": False, "Kiev osh": False, "Nap": False,
                 "KOELN": False, "Gorad Neapal'": False, "Sankt-Peterburgskaya-Guberniya":
                 False}
        for name, ok in cases.items():
            self.assertEqual(gen.exonym_ok(name), ok, name)

    def test_upper_case_as_the_program_reads_a_typed_town(self):
        self.assertEqual(gen.upper_town("München äöüéåæçñ èàß"), "MÜNCHEN ÄÖÜÉÅÆÇÑ èàß")
        self.assertIsNone(gen.town_name("Łódź"))
        self.assertEqual(gen.town_name('Ab, "c"  d'), "AB C D".ljust(16))

    def test_written_as_code_page_437_with_cr_lf(self):
        with tempfile.TemporaryDirectory() as tmp:
            source = os.path.join(tmp, "cities.txt")
            out = os.path.join(tmp, "towns2.nec")
            with open(source, "w", encoding="utf-8") as f:
                f.write(SOURCE)
            gen.MIN_TOWNS, saved = 1, gen.MIN_TOWNS
            try:
                gen.main(["make_towns.py", source, out])
            finally:
                gen.MIN_TOWNS = saved
            with open(out, "rb") as f:
                data = f.read()
        self.assertIn(b"K\x99LN            50N56 006E57\r\n", data)  # Ö is 0x99
        self.assertTrue(all(len(line) == 28 for line in data.split(b"\r\n")[:-1]))


def source_version():
    """The installed libtimezonemap-data version, or None."""
    try:
        done = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libtimezonemap-data"],
                              capture_output=True, text=True, check=False)
    except OSError:
        return None
    return done.stdout.strip() if done.returncode == 0 else None


@unittest.skipUnless(os.path.exists(gen.DEFAULT_SOURCE), "libtimezonemap-data is not installed")
class ShippedFile(unittest.TestCase):
    def test_the_committed_gazetteer_is_the_generators_output(self):
        # Only against the source version the file was written from (data/README names it).
        with open(os.path.join(ROOT, "data", "README"), encoding="utf-8") as f:
            readme = f.read()
        version = source_version()
        if version is None or f"libtimezonemap-data {version}" not in readme:
            self.skipTest(f"the source is version {version}, not the one data/README names")
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "towns2.nec")
            subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_towns.py"),
                            gen.DEFAULT_SOURCE, out], check=True, capture_output=True)
            with open(out, "rb") as f:
                fresh = f.read()
        with open(os.path.join(ROOT, "data", "towns2.nec"), "rb") as f:
            committed = f.read()
        self.assertTrue(fresh == committed, "data/towns2.nec differs from the generator's output")


if __name__ == "__main__":
    unittest.main()
