# Sourced with $win set to a Windows build folder and $work to a scratch
# folder: picks the Wine prefix width and loader for the build's width,
# from the machine field of setup.exe's PE header. A 64-bit build runs in a
# 64-bit prefix through the 64-bit loader, a 32-bit one in a 32-bit prefix,
# as on 32-bit Windows. The loader is fixed for every "wine" started from
# here on (Debian's wrapper prefers the 32-bit one, whose reg.exe would see
# the 32-bit registry view).
pe_header=$(od -An -tu4 -j60 -N4 "$win/src/programs/setup.exe" | tr -d ' ')
machine=$(od -An -tx2 -j$((pe_header + 4)) -N2 "$win/src/programs/setup.exe" | tr -d ' ')
if [ "$machine" = "014c" ]; then
  export WINEARCH=win32 WINELOADER=/usr/lib/wine/wine
else
  export WINEARCH=win64 WINELOADER=/usr/lib/wine/wine64
fi
mkdir -p "$work/bin"
printf '#!/bin/sh\nexec %s "$@"\n' "$WINELOADER" >"$work/bin/wine"
chmod +x "$work/bin/wine"
export PATH="$work/bin:$PATH"
