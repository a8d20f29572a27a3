# Thin front over the scripts and CMake presets; see README.md.
.PHONY: run test build screenshot clean

build:
	bash scripts/build.sh

run:
	bash scripts/run.sh

screenshot: build
	build/dev/form/ombrix_screenshot docs/images/calculator.png

test:
	bash scripts/test.sh

clean:
	rm -rf build
