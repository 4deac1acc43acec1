"""The Python modules a test script needs, checked at its top before it
imports anything: a module that is missing ends the script at once, with
exit code 1 and the Debian package to install, instead of an ImportError
in the middle of a test (or of several, one for each test that needs it).

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
    from needs import require  # noqa: E402
    require("pexpect", "pyte")

The tests run under Debian's Python (/usr/bin/python3), which finds the
modules of Debian's packages.
"""

import importlib.util
import sys

# Debian's package of each module the tests import.
PACKAGES = {
    "mpmath": "python3-mpmath",
    "pexpect": "python3-pexpect",
    "pyte": "python3-pyte",
    "selenium": "python3-selenium",
    "sympy": "python3-sympy",
}


def missing_packages(*modules):
    """The Debian packages of those of the modules that this Python cannot
    import, in the order given."""
    return [PACKAGES.get(module, "python3-" + module) for module in modules
            if importlib.util.find_spec(module) is None]


def missing_message(packages):
    """The line that says what is missing and how to install it."""
    return "%s %s missing: sudo apt-get install %s" % (
        ", ".join(packages), "is" if len(packages) == 1 else "are", " ".join(packages))


def require(*modules):
    """Ends the script with the missing_message when any of the modules is
    missing."""
    packages = missing_packages(*modules)
    if packages:
        sys.exit(missing_message(packages))
