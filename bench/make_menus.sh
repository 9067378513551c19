#!/bin/bash
# The same menus for every program the benchmark runs:
#   make_menus.sh W BIN
# writes below W
#   jg-SHAPE.csv   jgmenu's menu, and jg-rc (16-pixel Adwaita icons, top left)
#   9m-flat100     9menu's items, one argument a line
#   dev-NAME/      a device per use, with BIN's programs installed and its
#                  Programs folder in one of the shapes
# The shapes:
#   flat100  100 shortcuts "Item NNN"
#   sub1000  50 folders "Submenu NN" of 20 shortcuts each
#   deep     1,510 folders and 8,000 shortcuts: 10 folders, each of 10
#            folders with 10 shortcuts and 14 folders of 5 shortcuts
# Shortcut targets rotate over two device programs and ten document types,
# so that the icons differ as on a real device; jgmenu's icons rotate alike.
set -eu
W=$1
BIN=$2
mkdir -p "$W"

ICONS=(application-x-executable folder text-x-generic image-x-generic audio-x-generic
  video-x-generic x-office-document x-office-spreadsheet package-x-generic computer
  printer user-home text-html font-x-generic drive-harddisk network-server)
EXTS=(txt htm bmp wav avi pdf zip doc xls ttf)
TARGETS=('\Windows\peghelp.exe' '\Program Files\Orbilo\kivset.exe')
for e in "${EXTS[@]}"; do TARGETS+=("\\My Documents\\sample.$e"); done

# Each shape is listed once, as lines "folder PATH" and "item PATH NUMBER",
# and both menus are written from that list.
shape_lines() {
  case $1 in
  flat100) for i in $(seq 0 99); do printf 'item\t%s\t%d\n' "$(printf 'Item %03d' "$i")" "$i"; done ;;
  sub1000)
    for s in $(seq 0 49); do
      f=$(printf 'Submenu %02d' "$s")
      printf 'folder\t%s\n' "$f"
      for i in $(seq 0 19); do printf 'item\t%s/%s\t%d\n' "$f" "$(printf 'Item %02d.%02d' "$s" "$i")" $((s * 20 + i)); done
    done ;;
  deep)
    n=0
    for a in $(seq 0 9); do
      fa="Group $a"
      printf 'folder\t%s\n' "$fa"
      for b in $(seq 0 9); do
        fb="$fa/Set $a.$b"
        printf 'folder\t%s\n' "$fb"
        for i in $(seq 0 9); do printf 'item\t%s/Tool %d.%d.%d\t%d\n' "$fb" "$a" "$b" "$i" $((n++)); done
        for c in $(seq 0 13); do
          fc="$fb/Box $a.$b.$c"
          printf 'folder\t%s\n' "$fc"
          for i in $(seq 0 4); do printf 'item\t%s/File %d.%d.%d.%d\t%d\n' "$fc" "$a" "$b" "$c" "$i" $((n++)); done
        done
      done
    done ;;
  *) echo "make_menus: unknown shape $1" >&2; exit 2 ;;
  esac
}

# jgmenu: a folder is a ^checkout() entry in its parent and a ^tag() block.
jgmenu_csv() {
  awk -F'\t' -v icons="${ICONS[*]}" '
    BEGIN { n = split(icons, ic, " ") }
    function parent(p) { sub(/\/[^\/]*$/, "", p); return p }
    function base(p) { sub(/^.*\//, "", p); return p }
    function tag(p) { gsub(/[^A-Za-z0-9]/, "_", p); return "t" p }
    { path = $2; up = (index(path, "/") ? parent(path) : "")
      if ($1 == "folder") line = base(path) ",^checkout(" tag(path) "),folder"
      else line = base(path) ",true," ic[$3 % n + 1]
      if (up == "") top[++tops] = line
      else { if (!(up in seen)) { seen[up] = 1; order[++ups] = up } block[up] = block[up] line "\n" } }
    END { for (i = 1; i <= tops; i++) print top[i]
          for (i = 1; i <= ups; i++) printf "\n^tag(%s)\n%s", tag(order[i]), block[order[i]] }'
}

# A device: the programs installed, sample documents, the shape's shortcuts.
make_device() { # dir shape
  local dir=$1 programs="$1/fs/Windows/Start Menu/Programs" kind path number target
  DEVICE_DIR=$dir "$BIN/devctl" install "$BIN" >/dev/null
  rm -rf "$programs"
  mkdir -p "$programs" "$dir/fs/My Documents"
  for e in "${EXTS[@]}"; do echo x >"$dir/fs/My Documents/sample.$e"; done
  while IFS=$'\t' read -r kind path number; do
    if [ "$kind" = folder ]; then
      mkdir -p "$programs/$path"
    else
      target=${TARGETS[$((number % ${#TARGETS[@]}))]}
      printf '%d#%s' "${#target}" "$target" >"$programs/$path.lnk"
    fi
  done <"$W/shape-$2.txt"
}

for shape in flat100 sub1000 deep; do
  shape_lines "$shape" >"$W/shape-$shape.txt"
  jgmenu_csv <"$W/shape-$shape.txt" >"$W/jg-$shape.csv"
done
cat >"$W/jg-rc" <<RC
icon_size = 16
icon_theme = Adwaita
position_mode = fixed
menu_halign = left
menu_valign = top
RC
for i in $(seq 0 99); do printf 'Item %03d:true\n' "$i"; done >"$W/9m-flat100"

for d in w100:flat100 c100:flat100 w1000:sub1000 c1000:sub1000 f1000:sub1000 wdeep:deep fdeep:deep; do
  make_device "$W/dev-${d%%:*}" "${d#*:}"
done
