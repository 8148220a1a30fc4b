unit U;
interface
procedure A;
function B(X: Integer;
  Y: Integer
implementation
