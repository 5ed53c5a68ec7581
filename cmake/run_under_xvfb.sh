#!/usr/bin/env bash
# Runs a gui test in a real X server (Xvfb) with a 24-bit 1920x1080 screen.
exec xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX" "$@"
