"""The comparable form of a declared name or path."""

import re


def norm(path):
    """Comparable form of a path: no blanks, no "&" escapes, "," between type parameters,
    letter case ignored (as the language ignores it)."""
    p = re.sub(r"\s+", "", path).replace("&", "").replace(";", ",")
    return p.lower()
