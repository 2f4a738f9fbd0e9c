# Writes the build date header named by OUTPUT: now, in UTC, or the moment
# SOURCE_DATE_EPOCH names when it is set (for reproducible builds). The file
# is written even when its text stays the same, so the build sees it newer
# than the files it was written for.
string(TIMESTAMP stamp "%Y-%m-%dT%H:%M:%SZ" UTC)
file(WRITE "${OUTPUT}" "#define ORLEV_BUILD_TIMESTAMP \"${stamp}\"\n")
