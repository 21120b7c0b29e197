#!/usr/bin/env python3
"""The gazetteer generator on a small source written out here: the lines of each town,
the parts of joined names, the rules that keep junk and rival exonyms out, the population
order and the line format. When the system has the GeoNames source, the committed
data/towns2.nec must be its output."""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import make_towns as gen  # noqa: E402


def row(geoname_id, name, ascii_name, alternates, lat, lon, population, feature="PPLA",
        zone="Europe/Nowhere"):
    fields = [str(geoname_id), name, ascii_name, ",".join(alternates), lat, lon, "P", feature,
              "XX", "", "", "", "", "", str(population), "", "", zone, "2020-01-01"]
    return "\t".join(fields) + "\n"


SOURCE = "".join([
    row(1, "Köln", "Koeln", ["CGN", "Cologna", "Cologne", "Colonia", "ke long", "Keulen",
                             "Lungsod ng Cologne", "Kolín nad Rýnem", "Köln"],
        "50.93333", "6.95", 963395),
    row(2, "Cologno Monzese", "Cologno Monzese", [], "45.53", "9.28", 47000),
    row(3, "Napoli", "Napoli", ["NAP", "Naples", "Napels", "Neapel", "Nápoles"],
        "40.85631", "14.24641", 959470),
    # Smaller than both 25,000 people and an eighth of Napoli: Naples goes to Napoli.
    row(4, "Naples", "Naples", [], "26.14234", "-81.79596", 19537),
    # 25,000 people or more: the town keeps its name, Napoli's exonym Neapel is dropped.
    row(5, "Neapel", "Neapel", [], "35.0", "25.0", 30000),
    row(6, "Genève", "Geneve", ["Geneva", "Genf", "Ginevra"], "46.20222", "6.14569", 183981),
    # Below an eighth of Genève (22,997.6): Geneva goes to Genève; at or above it, Genf
    # keeps its name.
    row(7, "Geneva", "Geneva", [], "41.9", "-88.3", 21495),
    row(8, "Genf", "Genf", [], "10.0", "20.0", 23000),
    # Too small for exonyms: its alternates are not written.
    row(9, "Luzern", "Luzern", ["Lucerne"], "47.05", "8.3", 82000),
    row(10, "Zürich", "Zurich", ["Zuerich", "Zürich"], "47.36667", "8.55", 341730),
    row(11, "Somewhere", "Somewhere", [], "10.0", "10.0", 500000, feature="PPLX"),
    row(12, "Łódź", "Lodz", ["Lodsch"], "51.75", "19.46667", 768755),
    # A slash-joined own name gives its parts that the alternates hold (not Vogtland), and
    # such a part is an own name: Vienna's exonym Bienne is dropped for Biel (48,614).
    row(13, "Biel/Bienne", "Biel/Bienne", ["Biel", "Bienne", "Bienne/Biel", "Bil"],
        "47.13713", "7.24608", 48614),
    row(14, "Reichenbach/Vogtland", "Reichenbach/Vogtland", ["Reichenbach"], "50.6", "12.3",
        22530),
    row(15, "Wien", "Vienna", ["Vienna", "Wien", "Bienne", "Vienne"], "48.20849", "16.37208",
        1691468),
    # A hyphen-joined one gives its parts that the alternates hold and that no other town
    # has as its own name: Cluj and Napoca, but no Baden for Baden-Baden.
    row(16, "Cluj-Napoca", "Cluj-Napoca", ["Cluj", "Napoca", "Klausenburg"], "46.76667",
        "23.6", 316748),
    row(17, "Baden-Baden", "Baden-Baden", ["Baden", "Baden-Baden"], "48.75", "8.25", 54239),
    row(18, "Baden", "Baden", [], "47.5", "8.3", 19000),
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
        # Coordinates rounded to whole minutes: 50.93333 N = 50°56', 6.95 E = 6°57';
        # 48.20849 N = 48°12.51' = 48°13', 16.37208 E = 16°22.32' = 16°22'; 47.13713 N =
        # 47°8.23' = 47°08', 7.24608 E = 7°14.76' = 7°15'.
        self.assertEqual(lines, [
            "VIENNA          48N13 016E22",  # 1,691,468
            "WIEN            48N13 016E22",
            "VIENNE          48N13 016E22",  # not BIENNE: Biel keeps it
            "KOELN           50N56 006E57",  # 963,395
            "KÖLN            50N56 006E57",
            "COLOGNA         50N56 006E57",  # each exonym whole
            "COLOGNE         50N56 006E57",
            "COLONIA         50N56 006E57",
            "KEULEN          50N56 006E57",
            "NAPOLI          40N51 014E15",  # 959,470
            "NAPLES          40N51 014E15",
            "NAPELS          40N51 014E15",
            "NáPOLES         40N51 014E15",  # á has no capital in code page 437
            "LODZ            51N45 019E28",  # 768,755
            "LODSCH          51N45 019E28",
            "ZURICH          47N22 008E33",  # 341,730
            "ZÜRICH          47N22 008E33",
            "ZUERICH         47N22 008E33",
            "CLUJ-NAPOCA     46N46 023E36",  # 316,748
            "CLUJ            46N46 023E36",
            "NAPOCA          46N46 023E36",
            "KLAUSENBURG     46N46 023E36",
            "GENEVE          46N12 006E09",  # 183,981
            "GENèVE          46N12 006E09",
            "GENEVA          46N12 006E09",
            "GINEVRA         46N12 006E09",
            "LUZERN          47N03 008E18",  # 82,000
            "BADEN-BADEN     48N45 008E15",  # 54,239
            "BIEL/BIENNE     47N08 007E15",  # 48,614
            "BIEL            47N08 007E15",
            "BIENNE          47N08 007E15",
            "COLOGNO MONZESE 45N32 009E17",  # 47,000
            "NEAPEL          35N00 025E00",  # 30,000
            "GENF            10N00 020E00",  # 23,000
            "REICHENBACH/VOGT50N36 012E18",  # 22,530
            "REICHENBACH     50N36 012E18",
            "GENEVA          41N54 088W18",  # 21,495
            "NAPLES          26N09 081W48",  # 19,537
            "BADEN           47N30 008E18",  # 19,000
        ])

    def test_parts_of_joined_names(self):
        alternates = {"Biel", "Bienne", "Gasteiz", "Vitoria", "Stoke", "Castrop"}
        cases = {"Biel/Bienne": ["Biel", "Bienne"], "Gasteiz / Vitoria": ["Gasteiz", "Vitoria"],
                 "Stoke-on-Trent": ["Stoke"], "Castrop-Rauxel": ["Castrop"],
                 "Reichenbach/Vogtland": [], "Biel": [], "Bienne-Biel/Stoke": ["Stoke"]}
        for name, parts in cases.items():
            self.assertEqual(gen.name_parts(name, alternates), parts, name)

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


# A small time-zone database in the form of tzdata.zi and zone.tab.
ZI = """# version test
Z Europe/Kyiv 2:2:4 - LMT 1880
Z Europe/Prague 0:57:44 - LMT 1850
Z Europe/Amsterdam 0:19:32 - LMT 1835
L Europe/Kyiv Europe/Kiev
L Europe/Kiev Europe/Kiyv
L Europe/Prague Europe/Bratislava
"""
TAB = """# comment
UA\t+5026+03031\tEurope/Kyiv
SK\t+4809+01707\tEurope/Bratislava
"""


class Zones(unittest.TestCase):
    def test_names_of_the_database(self):
        name = gen.zone_namer(ZI, TAB)
        cases = {"Europe/Amsterdam": "Europe/Amsterdam",  # a zone
                 "Europe/Kiev": "Europe/Kyiv",  # an old name: the zone it links to
                 "Europe/Kiyv": "Europe/Kyiv",  # a link to a link
                 "Europe/Bratislava": "Europe/Bratislava",  # a link zone.tab lists
                 "Europe/Atlantis": None}
        for geonames, expected in cases.items():
            self.assertEqual(name(geonames), expected, geonames)

    def test_each_gazetteer_line_with_its_zone(self):
        source = "".join([
            row(1, "Kyiv", "Kyiv", ["Kiev"], "50.45466", "30.5238", 2797553, zone="Europe/Kiev"),
            row(2, "Amsterdam", "Amsterdam", [], "52.37403", "4.88969", 741636,
                zone="Europe/Amsterdam"),
            row(3, "Atlantis", "Atlantis", [], "10.0", "-30.0", 50000, zone="Europe/Atlantis"),
            row(4, "Nowhere", "Nowhere", [], "11.0", "-31.0", 40000, zone=""),
        ])
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "cities.txt")
            with open(path, "w", encoding="utf-8") as f:
                f.write(source)
            entries = gen.gazetteer_entries(gen.read_towns(path))
        lines, unknown = gen.zone_lines(entries, gen.zone_namer(ZI, TAB))
        # 50.45466 N = 50°27.28' = 50°27', 30.5238 E = 30°31.43' = 30°31'; 52.37403 N =
        # 52°22.44' = 52°22', 4.88969 E = 4°53.38' = 4°53'. Towns without a usable zone
        # have no line: the program gives them their nearest neighbour's.
        self.assertEqual(lines, ["KYIV            50N27 030E31 Europe/Kyiv",
                                 "KIEV            50N27 030E31 Europe/Kyiv",
                                 "AMSTERDAM       52N22 004E53 Europe/Amsterdam"])
        self.assertEqual(unknown, ["Europe/Atlantis"])

    def test_written_beside_the_gazetteer(self):
        with tempfile.TemporaryDirectory() as tmp:
            source = os.path.join(tmp, "cities.txt")
            with open(source, "w", encoding="utf-8") as f:
                f.write(row(1, "Köln", "Koeln", [], "50.93333", "6.95", 963395,
                            zone="Europe/Berlin"))
            tzdir = os.path.join(tmp, "tz")
            os.mkdir(tzdir)
            with open(os.path.join(tzdir, "tzdata.zi"), "w", encoding="utf-8") as f:
                f.write("Z Europe/Berlin 0:53:28 - LMT 1893 Ap\n")
            with open(os.path.join(tzdir, "zone.tab"), "w", encoding="utf-8") as f:
                f.write("DE\t+5230+01322\tEurope/Berlin\n")
            gen.MIN_TOWNS, saved = 1, gen.MIN_TOWNS
            try:
                gen.main(["make_towns.py", source, os.path.join(tmp, "towns2.nec"),
                          os.path.join(tmp, "towns2.zon"), tzdir])
            finally:
                gen.MIN_TOWNS = saved
            with open(os.path.join(tmp, "towns2.zon"), "rb") as f:
                data = f.read()
            with open(os.path.join(tmp, "towns2.nec"), "rb") as f:
                gazetteer = f.read()
        self.assertEqual(gazetteer, b"KOELN           50N56 006E57\r\nK\x99LN            50N56 006E57\r\n")
        self.assertEqual(data, b"KOELN           50N56 006E57 Europe/Berlin\r\n"
                               b"K\x99LN            50N56 006E57 Europe/Berlin\r\n")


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
            with open(os.path.join(tmp, "towns2.zon"), "rb") as f:
                fresh_zones = f.read()
        with open(os.path.join(ROOT, "data", "towns2.nec"), "rb") as f:
            committed = f.read()
        self.assertTrue(fresh == committed, "data/towns2.nec differs from the generator's output")
        # The zones also depend on the time-zone database the names were taken from.
        with open(os.path.join(gen.DEFAULT_TZDIR, "tzdata.zi"), encoding="utf-8") as f:
            tzdata = f.readline().replace("# version", "").strip()
        if f"time-zone database {tzdata}" not in readme:
            self.skipTest(f"the time-zone database is {tzdata}, not the one data/README names")
        with open(os.path.join(ROOT, "data", "towns2.zon"), "rb") as f:
            committed_zones = f.read()
        self.assertTrue(fresh_zones == committed_zones,
                        "data/towns2.zon differs from the generator's output")


def main():
    """0 when every test passed, 77 (which CTest reports as skipped) when one was skipped."""
    result = unittest.main(exit=False).result
    if not result.wasSuccessful():
        return 1
    return 77 if result.skipped else 0


if __name__ == "__main__":
    sys.exit(main())
