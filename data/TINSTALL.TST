[Tests]
NT=0

