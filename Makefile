# Thin front over the scripts and CMake presets; see README.md.
.PHONY: run test build screenshot clean

build:
	bash scripts/build.sh

run:
	bash scripts/run.sh

screenshot: build
	cmake --build --preset dev --target screenshot

test:
	bash scripts/test.sh

clean:
	rm -rf build
