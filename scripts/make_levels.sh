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

#     scene    picture            holes under it  win share            money a cube  health
level Level01  level01_heart      --holes 4       --target-percent 90  --cube-cost 2  --health 1
level Level02  level02_smiley     --holes 4       --target-percent 90  --cube-cost 2  --health 1
level Level03  level03_mushroom   --holes 4       --target-percent 92  --cube-cost 2  --health 1
level Level04  level04_star       --holes 3       --target-percent 92  --cube-cost 2  --health 1
level Level05  level05_apple      --holes 3       --target-percent 95  --cube-cost 2  --health 1
level Level06  level06_icecream   --holes 3       --target-percent 95  --cube-cost 2  --health 1
level Level07  level07_fish       --holes 3       --target-percent 95  --cube-cost 2  --health 1
level Level08  level08_tree       --holes 3       --target-percent 95  --cube-cost 3  --health 1
level Level09  level09_house      --holes 3       --target-percent 90  --cube-cost 3  --health 1
level Level10  level10_rocket     --holes 2       --target-percent 90  --cube-cost 3  --health 1
level Level11  level11_cat        --holes 2       --target-percent 85  --cube-cost 3  --health 1
level Level12  level12_planet     --holes 2       --target-percent 85  --cube-cost 4  --health 1
