#!/usr/bin/env bash
# Writes the twelve authored level scenes from their pictures with cubeshot-author (build it
# first: ./run --help, or cmake --build --preset release). The difficulty curve is in
# content/README.md; change a level's options here and run the script again.
set -euo pipefail
cd "$(dirname "$0")/.."
author="${CUBESHOT_AUTHOR:-build/release/bin/cubeshot-author}"
pictures=content/pictures/Levels

level() {
  local name="$1" picture="$2"
  shift 2
  "$author" level "$pictures/$picture.png" --name "$name" --force "$@"
}

#     scene    picture            holes in front  win share           money a cube  health
level Level01  level01_heart      --front-holes 3 --target-percent 90 --cube-cost 2 --health 1
level Level02  level02_smiley     --front-holes 3 --target-percent 90 --cube-cost 2 --health 1
level Level03  level03_mushroom   --front-holes 3 --target-percent 92 --cube-cost 2 --health 1
level Level04  level04_star       --front-holes 3 --target-percent 92 --cube-cost 2 --health 1
level Level05  level05_apple      --front-holes 3 --target-percent 95 --cube-cost 2 --health 1
level Level06  level06_icecream   --front-holes 2 --target-percent 95 --cube-cost 2 --health 2
level Level07  level07_fish       --front-holes 3 --target-percent 95 --cube-cost 2 --health 2
level Level08  level08_tree       --front-holes 2 --target-percent 95 --cube-cost 3 --health 2
level Level09  level09_house      --front-holes 3 --target-percent 95 --cube-cost 3 --health 2
level Level10  level10_rocket     --front-holes 2 --target-percent 95 --cube-cost 3 --health 3
level Level11  level11_cat        --front-holes 3 --target-percent 95 --cube-cost 3 --health 3
level Level12  level12_planet     --front-holes 2 --target-percent 95 --cube-cost 4 --health 3
