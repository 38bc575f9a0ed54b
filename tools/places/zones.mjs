// Today's IANA time zone of each point, for generate_places.py: reads a JSON
// array of [latitude, longitude] pairs on standard input and writes a JSON
// array of zone names, one per pair, in the same order.
// @photostructure/tz-lookup (CC0) holds the zone boundaries of the
// timezone-boundary-builder project in a compact grid; `npm ci` in this
// folder installs the version pinned in package-lock.json.
import { createRequire } from "node:module";
import { readFileSync } from "node:fs";

const require = createRequire(import.meta.url);
const tzlookup = require("@photostructure/tz-lookup");

const points = JSON.parse(readFileSync(0, "utf8"));
process.stdout.write(JSON.stringify(points.map(([lat, lon]) => tzlookup(lat, lon))));
