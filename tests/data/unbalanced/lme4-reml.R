# Makes lme4-reml.csv, the restricted maximum likelihood figures of every
# design in designs.csv, with Debian's r-cran-lme4. Run by hand from this
# folder when a design is added: Rscript lme4-reml.R
suppressPackageStartupMessages(library(lme4))
data <- read.csv("designs.csv", colClasses = c("character", "factor", "factor", "numeric"))
control <- lmerControl(optimizer = "bobyqa", check.conv.singular = "ignore",
                       optCtrl = list(rhoend = 1e-12, maxfun = 1e5))
rows <- lapply(split(data, factor(data$design, levels = unique(data$design))), function(d) {
    d <- droplevels(d)
    fit <- lmer(value ~ 1 + (1 | site/sample), data = d, REML = TRUE, control = control)
    vc <- as.data.frame(VarCorr(fit))
    data.frame(design = d$design[1],
               geochemical = vc$vcov[vc$grp == "site"],
               sampling = vc$vcov[vc$grp == "sample:site"],
               analysis = vc$vcov[vc$grp == "Residual"],
               mean = unname(fixef(fit)[1]),
               criterion = unname(REMLcrit(fit)))
})
write.csv(do.call(rbind, rows), "lme4-reml.csv", row.names = FALSE, quote = FALSE)
