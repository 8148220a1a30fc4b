unit Rows;
interface
type
  TAlign = (alNone, alTop,
    alBottom);
  TAligns = set of TAlign;
  TNotifyEvent = procedure(Sender: TObject) of object;
  TProc = procedure; stdcall;
  PFoo = ^TFoo;
  TFooClass = class of TFoo;
  TBytes = array of Byte;
  TFunc<T> = reference to function: T;
  TMyInt = type Integer;
  TSmall = 0..9;
implementation
end.
